// The riven page in Chromium against the real service: a riven card the test draws is pasted
// with Ctrl+V, the service's text recognition reads it, the page fills the weapon and the four
// lines and grades them; a signed-in player then lists it on the market through the dialog.
import type { Page } from 'playwright-core'
import { afterAll, beforeAll, expect, it } from 'vitest'
import type { OpenBrowser } from './support/browser'
import { signedInBrowser } from './support/signed_in_browser'
import { useStage } from './support/stage'

// The card of the service's recognition tests: Rubico's Chinese name and a riven name as its
// title, three positives and a negative.
const CARD = { title: '绝路 Vexi-critatis', stats: ['攻击速度 +45.2%', '暴击伤害 +88.1%', '多重射击 +63.4%', '变焦 -21.7%'] }

const stage = useStage({ display: false, service: true })
let browser: OpenBrowser
let page: Page

beforeAll(async () => {
  browser = await signedInBrowser(stage.service, 'Riven_Seller', 'riven-secret')
  page = browser.page
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: stage.service.origin })
})

afterAll(async () => {
  await browser?.close()
})

// Draws the card as a screenshot shows it (light text on a violet face on a dark screen, laid
// out like the recognition tests' card) and puts the PNG on the clipboard.
async function copyCardImage(card: typeof CARD): Promise<void> {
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

const lines = () =>
  page
    .locator('[data-test=riven-line]')
    .evaluateAll((rows) =>
      rows.map((row) => [
        (row.querySelector('[data-test=riven-line-stat]') as HTMLInputElement).value,
        (row.querySelector('[data-test=riven-line-value]') as HTMLInputElement).value,
        row.querySelector('[data-test=riven-line-sign]')!.textContent!.trim(),
      ]),
    )

it('reads a pasted card through the service, grades it and lists it on the market', async () => {
  await page.goto(`${stage.service.origin}/riven`)
  await page.locator('[data-test=riven-page]').waitFor()
  await copyCardImage(CARD)
  const recognised = page.waitForResponse((answer) => new URL(answer.url()).pathname === '/api/riven/ocr')
  await page.locator('body').click({ position: { x: 5, y: 5 } })
  await page.keyboard.press('Control+V')
  expect((await recognised).status()).toBe(200)

  await expect.poll(() => page.locator('[data-test=riven-weapon-name]').textContent(), { timeout: 20_000 }).toBe('绝路')
  expect(await lines()).toEqual([
    ['射速', '45.2', '+'],
    ['暴击伤害', '88.1', '+'],
    ['多重射击', '63.4', '+'],
    ['变焦', '21.7', '−'],
  ])
  expect(await page.locator('[data-test=riven-grade]').textContent()).toMatch(/^(S\+|S|A|B|C|D)$/)
  expect(await page.locator('[data-test=riven-ocr-status]').textContent()).toMatch(/^识别到 4 条词条·绝路/)

  await page.locator('[data-test=riven-list]').click()
  await page.locator('[data-test=list-riven-polarity-naramon]').click()
  await page.locator('[data-test=list-riven-price]').fill('180')
  const listed = page.waitForResponse(
    (answer) => new URL(answer.url()).pathname === '/api/riven/listings' && answer.request().method() === 'POST',
  )
  await page.locator('[data-test=list-riven-submit]').click()
  const answer = await listed
  expect(answer.status()).toBe(200)
  expect(await answer.json()).toMatchObject({
    weaponSlug: 'rubico',
    weaponFamily: 'Rubico',
    polarity: 'naramon',
    price: 180,
    rank: 8,
    status: 'open',
  })
  await expect.poll(() => page.locator('[data-test=list-riven]').count()).toBe(0)
})
