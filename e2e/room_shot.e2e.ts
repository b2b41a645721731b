// Screenshot recognition in a room inside the real shell: "截图识别" → "框选截图" over a window
// that shows a squad screen, the real recognition of the service, and "这是我" filling the
// user's seat with the relic and the room's word for the refinement the screen shows.
import { execFile, spawn, type ChildProcess } from 'node:child_process'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { afterEach, expect, it } from 'vitest'
import { clickOn, createRoomThroughPage } from './support/main_page'
import { elementShown } from './support/page_probes'
import { stopChild, waitFor } from './support/processes'
import { signedInShell } from './support/signed_in_shell'
import { enterOverlay } from './support/snip_overlay'
import { useStage } from './support/stage'
import type { Session } from './support/webdriver'
import { geometry, shownPlainWindow, xdotool, type Geometry } from './support/x11'

const stage = useStage()
const SCREEN_TITLE = 'squad-screen'
const FONT = '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc'
// The shell's user is "Tray_Pilot"; a second column, of nobody in the room, is there so that
// columns matter.
const SQUAD_TEXTS: ReadonlyArray<readonly [string, number, number]> = [
  ['Tray_Pilot', 80, 100],
  ['古纪 A1 遗物 优良', 80, 240],
  ['Nova_Mate', 580, 100],
  ['中纪 B1 遗物', 580, 240],
]
const SCREEN = { width: 1000, height: 360 }

let screen: ChildProcess | undefined
let folder: string | undefined
afterEach(async () => {
  if (screen) await stopChild(screen)
  if (folder) rmSync(folder, { recursive: true, force: true })
  screen = undefined
  folder = undefined
})

// The game's squad screen as far as recognition cares: light text on a dark backdrop, one
// column per player, drawn into a PNG and shown in a plain window at `at`.
async function showSquadScreen(at: { x: number; y: number }): Promise<Geometry> {
  folder = mkdtempSync(join(tmpdir(), 'corvel-squad-'))
  const file = join(folder, 'squad.png')
  const texts = SQUAD_TEXTS.flatMap(([text, x, y]) => ['-annotate', `+${x}+${y}`, text])
  const size = `${SCREEN.width}x${SCREEN.height}`
  await promisify(execFile)('convert', ['-size', size, 'xc:#1c2230', '-font', FONT, '-pointsize', '34', '-fill', '#e8e8e8', ...texts, file])
  screen = spawn('display', ['-title', SCREEN_TITLE, '-geometry', `+${at.x}+${at.y}`, file], { env: stage.display.env, stdio: 'ignore' })
  const window = await waitFor(() => shownPlainWindow(stage.display, SCREEN_TITLE), 'the squad screen to show')
  return geometry(stage.display, window)
}

const inPage = <T>(session: Session, script: string) => session.executeScript<T>(script)

it('"框选截图" over a squad screen fills my relic and refinement', async () => {
  const { session } = await signedInShell(stage, '/team')
  await createRoomThroughPage(session, '截图车')
  await elementShown(session, '[data-test=relic-input]', 'my seat')
  const spot = await showSquadScreen({ x: 40, y: 40 })

  await clickOn(session, '[data-test=room-shot]')
  await elementShown(session, '[data-test=shot-snip]', 'the snip button of the dialog')
  const before = await session.windowHandles()
  await clickOn(session, '[data-test=shot-snip]')
  const caller = await enterOverlay(session, before)
  // The whole squad screen, dragged from corner to corner a little inside its edges.
  const from = { x: spot.x + 4, y: spot.y + 4 }
  const to = { x: spot.x + spot.width - 4, y: spot.y + spot.height - 4 }
  await xdotool(stage.display, ['mousemove', '--sync', String(from.x), String(from.y), 'mousedown', '1'])
  await xdotool(stage.display, ['mousemove', '--sync', String(from.x + 40), String(from.y + 40)])
  await xdotool(stage.display, ['mousemove', '--sync', String(to.x), String(to.y), 'mouseup', '1'])
  await session.switchToWindow(caller)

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
