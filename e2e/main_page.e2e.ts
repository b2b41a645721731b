// The main page in the real shell, embedded mode: it mounts with its title bar and shows the
// window the shell left hidden; the undecorated window moves by its title bar and resizes by
// its edges; the title bar's close puts the window away to the tray.
import { beforeAll, describe, expect, it } from 'vitest'
import { alive, waitFor } from './support/processes'
import { elementGone, elementShown } from './support/page_probes'
import { deadPort } from './support/service'
import { APP_PAGE, MAIN_TITLE, type RunningShell } from './support/shell'
import { useStage } from './support/stage'
import { dragPointer, geometry, mapState, shownWindow, type Geometry } from './support/x11'

const stage = useStage()
let webUrl: string

beforeAll(async () => {
  webUrl = `http://127.0.0.1:${await deadPort()}`
})

async function mainPage(): Promise<{ shell: RunningShell; window: string }> {
  const shell = await stage.launch({ mode: 'embed', env: { CV_WEB_URL: `${webUrl}/` }, page: APP_PAGE })
  const window = await waitFor(() => shownWindow(stage.display, MAIN_TITLE, shell.pid), 'the main window to show')
  await elementShown(shell.session, '.title-bar')
  // The start-up splash covers the window for a moment and takes the first press to leave.
  await elementGone(shell.session, '[data-test=splash]', 'the start-up splash to leave')
  return { shell, window }
}

async function hidden(window: string): Promise<true | undefined> {
  return (await mapState(stage.display, window)) === 'IsUnMapped' || undefined
}

describe('main page in the shell', () => {
  it('mounts with the title bar and the frame, and shows its window', async () => {
    const { shell } = await mainPage()
    const { session } = shell
    expect(await session.text('.title-bar__brand')).toBe('青梧工坊')
    // No service answers: the connection bar says so, with the shell's own actions.
    await elementShown(session, '.connection-bar')
    expect(await session.text('.connection-bar')).toContain('无法连接服务器')
  })

  it.each([
    { stored: null, through: 'the close dialog' },
    { stored: 'tray', through: 'the remembered choice' },
  ])('hides the window on close through $through, and keeps running', async ({ stored }) => {
    const { shell, window } = await mainPage()
    const { session } = shell
    await session.executeScript(
      'arguments[0] === null ? localStorage.removeItem("wf_close_action") : localStorage.setItem("wf_close_action", arguments[0])',
      stored,
    )
    // Clicked from the page: the driver's pointer click waits on a window that is going away.
    const click = (css: string) => session.executeScript('document.querySelector(arguments[0]).click()', css)
    await click('.title-bar__close')
    if (stored === null) {
      await elementShown(session, '.close-dialog__option')
      expect(await session.text('.wf-dialog__title')).toBe('关闭青梧工坊')
      await click('.close-dialog__option')
    }
    await waitFor(() => hidden(window), 'the main window to hide')
    expect(alive(shell.pid)).toBe(true)
  })

  it('moves by its title bar and resizes by its bottom-right corner', async () => {
    const { shell, window } = await mainPage()
    const { session } = shell
    const at = () => geometry(stage.display, window)
    const before = await at()
    // Moving starts when the page's request reaches the shell: the test hears when it has.
    await session.executeScript(`
      const win = window.__SHELL__.window
      const start = win.startDragging
      win.startDragging = () => start().then((answer) => { window.__dragStarted = true; return answer })`)
    const grip = { x: before.x + Math.round(before.width / 2), y: before.y + 17 }
    const moved = { ...before, x: before.x + 60, y: before.y + 40 }
    await dragPointer(
      stage.display,
      grip,
      { x: grip.x + 60, y: grip.y + 40 },
      async () => sameGeometry(await at(), moved),
      () =>
        waitFor(
          () => session.executeScript<boolean | null>('return window.__dragStarted ?? null').then((v) => v ?? undefined),
          'the move to start',
        ),
    )
    expect(await at()).toEqual(moved)

    const corner = { x: moved.x + moved.width - 3, y: moved.y + moved.height - 3 }
    const resized = { ...moved, width: moved.width - 80, height: moved.height - 50 }
    await dragPointer(stage.display, corner, { x: corner.x - 80, y: corner.y - 50 }, async () => sameGeometry(await at(), resized))
    expect(await at()).toEqual(resized)
  })
})

function sameGeometry(a: Geometry, b: Geometry): boolean {
  return a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height
}
