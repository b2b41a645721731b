// The in-game watcher in the real shell: when a window of a process whose image is the game's
// takes the focus, the page hears "ingame-changed" true within one check (5 s) and a little
// more; when the focus leaves it, false.
import { execFile } from 'node:child_process'
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { describe, expect, it } from 'vitest'
import { inPage } from './support/page_calls'
import { waitFor } from './support/processes'
import { APP_PAGE, MAIN_TITLE } from './support/shell'
import { useStage } from './support/stage'
import { BARE_X_WINDOW, shownWindow, startPlainWindow, type PlainWindow } from './support/x11'

const run = promisify(execFile)
const ONE_CHECK_AND_A_MARGIN_MS = 6_000

const stage = useStage({
  service: true,
  shell: { mode: 'embed', env: ({ service }) => ({ CV_WEB_URL: service.origin }), page: APP_PAGE },
})

// A copy of the bare window program under the game's image name, in a folder of its own.
async function startGame(imageName: string): Promise<PlainWindow> {
  const folder = mkdtempSync(join(tmpdir(), 'corvel-game-'))
  const image = join(folder, imageName)
  copyFileSync(BARE_X_WINDOW, image)
  const removeFolder = () => rmSync(folder, { recursive: true, force: true })
  try {
    const game = await startPlainWindow(stage.display, image)
    return {
      window: game.window,
      async stop() {
        await game.stop()
        removeFolder()
      },
    }
  } catch (error) {
    removeFolder()
    throw error
  }
}

async function activate(window: string): Promise<void> {
  await run('xdotool', ['windowactivate', '--sync', window], { env: stage.display.env })
}

function heardFlags(): Promise<boolean[]> {
  return stage.session.executeScript<boolean[]>('return window.__ingameFlags')
}

// Waits until the last flag the page heard is `flag`.
async function pageHears(flag: boolean): Promise<boolean[]> {
  return waitFor(
    async () => {
      const heard = await heardFlags()
      return heard.at(-1) === flag ? heard : undefined
    },
    `ingame-changed ${flag}`,
    ONE_CHECK_AND_A_MARGIN_MS,
  )
}

describe('the in-game watcher', () => {
  it('tells the page when the game window takes the focus and when it loses it', async () => {
    await inPage(
      stage.session,
      `window.__ingameFlags = []
       await shell.event.listen('ingame-changed', (e) => window.__ingameFlags.push(e.payload))`,
    )
    const game = await startGame('Warframe.x64.exe')
    try {
      await activate(game.window)
      await pageHears(true)
      const main = await waitFor(() => shownWindow(stage.display, MAIN_TITLE, stage.shell.pid), 'the main window')
      await activate(main)
      const heard = await pageHears(false)
      // The start-up check's false normally goes out before this page listens; whether or not
      // it came, each switch of the focus is told exactly once.
      expect(heard.slice(heard.indexOf(true))).toEqual([true, false])
      expect(heard.indexOf(true)).toBeLessThanOrEqual(1)
    } finally {
      await game.stop()
    }
  })
})
