// Screenshot recognition in a room inside the real shell: "截图识别" → "框选截图" over a window
// that shows a squad screen, the real recognition of the service, and "这是我" filling the
// user's seat with the relic and the room's word for the refinement the screen shows.
import { afterEach, expect, it } from 'vitest'
import { showDrawnScreen, type ShownScreen } from './support/drawn_screen'
import { clickOn, createRoomThroughPage } from './support/main_page'
import { elementShown } from './support/page_probes'
import { waitFor } from './support/processes'
import { signedInShell } from './support/signed_in_shell'
import { snipOver } from './support/snip_overlay'
import { useStage } from './support/stage'
import type { Session } from './support/webdriver'

const stage = useStage()
// The game's squad screen as far as recognition cares: light text on a dark backdrop, one
// column per player. The shell's user is "Tray_Pilot"; a second column, of nobody in the
// room, is there so that columns matter.
const SQUAD_SCREEN = {
  width: 1000,
  height: 360,
  backdrop: '#1c2230',
  ink: '#e8e8e8',
  texts: [
    { text: 'Tray_Pilot', x: 80, y: 100, size: 34 },
    { text: '古纪 A1 遗物 优良', x: 80, y: 240, size: 34 },
    { text: 'Nova_Mate', x: 580, y: 100, size: 34 },
    { text: '中纪 B1 遗物', x: 580, y: 240, size: 34 },
  ],
}

let screen: ShownScreen | undefined
afterEach(async () => {
  await screen?.close()
  screen = undefined
})

const inPage = <T>(session: Session, script: string) => session.executeScript<T>(script)

it('"框选截图" over a squad screen fills my relic and refinement', async () => {
  const { session } = await signedInShell(stage, '/team')
  await createRoomThroughPage(session, '截图车')
  await elementShown(session, '[data-test=relic-input]', 'my seat')
  screen = await showDrawnScreen(stage.display, 'squad-screen', SQUAD_SCREEN, { x: 40, y: 40 })

  await clickOn(session, '[data-test=room-shot]')
  await elementShown(session, '[data-test=shot-snip]', 'the snip button of the dialog')
  await snipOver(session, stage.display, screen.spot, () => clickOn(session, '[data-test=shot-snip]'))

  const rows = await waitFor(async () => {
    const texts = await inPage<string[]>(
      session,
      "return [...document.querySelectorAll('[data-test=shot-loadout]')].map((row) => row.textContent)",
    )
    return texts.length ? texts : undefined
  }, 'the squad screen to be recognised')
  const mine = rows.findIndex((row) => row.includes('Tray_Pilot'))
  expect(rows[mine]).toContain('古纪 A1 · 精制')
  // Nova_Mate is nobody in the room: that column is a relic without a player.
  expect(rows.filter((row) => row.includes('未知玩家') && row.includes('中纪 B1'))).toHaveLength(1)
  await session.executeScript(`document.querySelectorAll('[data-test=shot-mine]')[${mine}].click()`)

  await waitFor(
    async () => (await inPage<string>(session, 'return document.querySelector("[data-test=relic-input]").value')) === 'A1' || undefined,
    'my relic',
  )
  await waitFor(
    async () =>
      (await inPage<string>(
        session,
        "return [...document.querySelectorAll('[data-test=my-refinement] .team-choice--active')].map((b) => b.textContent.trim()).join()",
      )) === '精制' || undefined,
    'my refinement to be 精制',
  )
  expect(await inPage<string | null>(session, "return document.querySelector('[data-test=shot-dialog]')?.textContent ?? null")).toBeNull()
})
