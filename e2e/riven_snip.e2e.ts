// The riven page inside the real shell: "框选截图" over a window that shows a riven card, the
// service's real recognition, and the page filled with the weapon and its four lines.
import { afterEach, expect, it } from 'vitest'
import { showDrawnScreen, type ShownScreen } from './support/drawn_screen'
import { clickOn } from './support/main_page'
import { elementShown } from './support/page_probes'
import { waitFor } from './support/processes'
import { cardPicture, RUBICO_CARD } from './support/riven_card'
import { signedInShell } from './support/signed_in_shell'
import { snipOver } from './support/snip_overlay'
import { useStage } from './support/stage'

const stage = useStage()

let screen: ShownScreen | undefined
afterEach(async () => {
  await screen?.close()
  screen = undefined
})

it('"框选截图" over a riven card fills the weapon and its lines', async () => {
  const { session } = await signedInShell(stage, '/riven')
  await elementShown(session, '[data-test=riven-snip]', 'the snip button')
  screen = await showDrawnScreen(stage.display, 'riven-card', cardPicture(RUBICO_CARD), { x: 40, y: 40 })

  await snipOver(session, stage.display, screen.spot, () => clickOn(session, '[data-test=riven-snip]'))

  await waitFor(
    async () =>
      (await session.executeScript<string | null>(
        "return document.querySelector('[data-test=riven-weapon-name]')?.textContent ?? null",
      )) === '绝路' || undefined,
    'the card to be recognised',
  )
  const lines = await session.executeScript<string[][]>(
    `return [...document.querySelectorAll('[data-test=riven-line]')].map((row) => [
       row.querySelector('[data-test=riven-line-stat]').value,
       row.querySelector('[data-test=riven-line-value]').value,
       row.querySelector('[data-test=riven-line-sign]').textContent.trim(),
     ])`,
  )
  expect(lines).toEqual([
    ['射速', '45.2', '+'],
    ['暴击伤害', '88.1', '+'],
    ['多重射击', '63.4', '+'],
    ['变焦', '21.7', '−'],
  ])
  expect(await session.text('[data-test=riven-ocr-status]')).toMatch(/^识别到 4 条词条·绝路/)
})
