// A riven card as a screenshot shows it, drawn in the page and put on its clipboard, for the
// tests that paste a card into the riven page.
import type { Page } from 'playwright-core'
import type { ScreenPicture } from './drawn_screen'

export interface RivenCard {
  title: string
  stats: string[]
}

// The card of the service's recognition tests: Rubico's Chinese name and a riven name as its
// title, three positives and a negative.
export const RUBICO_CARD: RivenCard = {
  title: '绝路 Vexi-critatis',
  stats: ['攻击速度 +45.2%', '暴击伤害 +88.1%', '多重射击 +63.4%', '变焦 -21.7%'],
}

// Draws the card as a screenshot shows it (light text on a violet face on a dark screen, laid
// out like the recognition tests' card) and puts the PNG on the clipboard.
export async function copyCardImage(page: Page, card: RivenCard): Promise<void> {
  await page.evaluate(async ({ title, stats }) => {
    const canvas = document.createElement('canvas')
    canvas.width = 1280
    canvas.height = 720
    const cx = canvas.getContext('2d')!
    cx.fillStyle = 'rgb(15, 15, 23)'
    cx.fillRect(0, 0, 1280, 720)
    const left = (1280 - 520) / 2
    cx.fillStyle = 'rgb(33, 20, 56)'
    cx.fillRect(left, 40, 520, 640)
    cx.strokeStyle = 'rgb(140, 89, 217)'
    cx.lineWidth = 4
    cx.strokeRect(left, 40, 520, 640)
    cx.fillStyle = 'rgb(237, 230, 255)'
    cx.textBaseline = 'top'
    let y = 720 * 0.42
    cx.font = '34px "WenQuanYi Micro Hei"'
    cx.fillText(title, left + 48, y)
    y += 34 + 52
    cx.font = '28px "WenQuanYi Micro Hei"'
    for (const stat of stats) {
      cx.fillText(stat, left + 48, y)
      y += 28 + 26
    }
    const png = await new Promise<Blob>((done) => canvas.toBlob((blob) => done(blob!), 'image/png'))
    await navigator.clipboard.write([new ClipboardItem({ 'image/png': png })])
  }, card)
}

/** The same card as a picture on the screen, for a snip in the real shell (text placed by its
 * baseline, where the page's canvas places it by its top). */
export function cardPicture({ title, stats }: RivenCard): ScreenPicture {
  const left = (1280 - 520) / 2
  const top = Math.round(720 * 0.42)
  return {
    width: 1280,
    height: 720,
    backdrop: 'rgb(15,15,23)',
    face: { left, top: 40, right: left + 520, bottom: 680, fill: 'rgb(33,20,56)', frame: 'rgb(140,89,217)' },
    ink: 'rgb(237,230,255)',
    texts: [
      { text: title, x: left + 48, y: top + 34, size: 34 },
      ...stats.map((text, i) => ({ text, x: left + 48, y: top + 34 + 52 + 28 + i * 54, size: 28 })),
    ],
  }
}
