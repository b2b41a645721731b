// The notification pop-up in the real shell under a window manager: a card pushed by the main
// page shows in the bottom-right corner of the screen without taking the focus, the window
// grows with the cards and goes when they have gone, and a click on a card brings the main
// window forward with the card's link.
import { execFile } from 'node:child_process'
import { promisify } from 'node:util'
import { beforeAll, describe, expect, it } from 'vitest'
import { answer, inPage, invoke } from './support/page_calls'
import { pageLoaded, windowShowing } from './support/page_probes'
import { waitFor } from './support/processes'
import { deadPort } from './support/service'
import { APP_PAGE, MAIN_TITLE, type RunningShell } from './support/shell'
import { useStage } from './support/stage'
import {
  clickAt,
  focus,
  geometry,
  mapState,
  shownWindow,
  shownWindowsOf,
  stackedAbove,
  startPlainWindow,
  windowManagerState,
} from './support/x11'

const NOTIF_PAGE = 'app://localhost/notif.html'
// The stage's screen is 1920 x 1080 with no panels: the work area is all of it.
const CORNER_X = 1920 - 348 - 14
const BOTTOM = 1080 - 12
const run = promisify(execFile)

const stage = useStage()
// Nothing listens here: the main page reaches no service another test may be running.
let webUrl: string

beforeAll(async () => {
  webUrl = `http://127.0.0.1:${await deadPort()}/`
})

interface Windows {
  shell: RunningShell
  /** The main window's X id. */
  main: string
}

// A shell with its main window shown and focused, and the pop-up page listening for cards;
// the driver is left in the main window.
async function launchWithPopup(): Promise<Windows> {
  const shell = await stage.launch({ mode: 'embed', env: { CV_WEB_URL: webUrl }, page: APP_PAGE })
  const { session } = shell
  const main = await waitFor(() => shownWindow(stage.display, MAIN_TITLE, shell.pid), 'the main window to show')
  const mainHandle = await session.windowHandle()
  const popup = await windowShowing(session, NOTIF_PAGE, 'the pop-up page')
  expect(popup).not.toBe(mainHandle)
  await pageLoaded(session, NOTIF_PAGE)
  // The page asked to listen while its module ran, before loading ended; one more call on the
  // same channel settles after that request was served.
  expect(await inPage(session, 'await shell.event.listen("app://notif-card", () => {}); return true')).toEqual({
    value: true,
  })
  await session.switchToWindow(mainHandle)
  await run('xdotool', ['windowactivate', '--sync', main], { env: stage.display.env })
  return { shell, main }
}

function push(windows: Windows, title: string, link = '') {
  return answer(windows.shell.session, 'notif_push', { title, body: '正文', kind: 'friend', link })
}

// The pop-up has an empty title to find it by: it is the shell's other shown window.
function shownPopup(windows: Windows): Promise<string> {
  return waitFor(
    async () => (await shownWindowsOf(stage.display, windows.shell.pid)).find((window) => window !== windows.main),
    'the pop-up window to show',
  )
}

function gone(window: string): Promise<true> {
  return waitFor(async () => (await mapState(stage.display, window)) === 'IsUnMapped' || undefined, 'a window to go')
}

describe('notification pop-up', () => {
  it('shows a card in the corner without taking the focus, and goes when the card has gone', async () => {
    const windows = await launchWithPopup()
    const before = await focus(stage.display)
    expect(before.active).toBe(windows.main)

    await push(windows, '<b>x</b>')
    const popup = await shownPopup(windows)
    expect(await geometry(stage.display, popup)).toEqual({ x: CORNER_X, y: BOTTOM - 108, width: 348, height: 108 })
    expect(await focus(stage.display)).toEqual(before)
    // The card ends its countdown; the page reports none and the shell hides the window.
    await gone(popup)

    // Counts straight from a page, with no card timers of the pop-up page in between.
    const layout = (count: number) => answer(windows.shell.session, 'notif_layout', { count })
    for (const [count, height] of [
      [2, 204],
      [7, 396],
      [1, 108],
    ]) {
      await layout(count)
      const placed = await waitFor(async () => {
        const now = await geometry(stage.display, popup)
        return now.height === height ? now : undefined
      }, `room for ${count} cards`)
      expect(placed).toEqual({ x: CORNER_X, y: BOTTOM - height, width: 348, height })
      expect(await mapState(stage.display, popup)).toBe('IsViewable')
      expect(await focus(stage.display)).toEqual(before)
    }
    await layout(-3)
    await gone(popup)
  })

  // The pop-up page loads only after the main page: a card pushed while the main page is
  // still starting waits for it instead of getting lost.
  it('shows a card pushed as soon as the main page can push one', async () => {
    const shell = await stage.launch({ mode: 'embed', env: { CV_WEB_URL: webUrl } })
    const pushed = await waitFor(async () => {
      const settled = await invoke(shell.session, 'notif_push', { title: 'early', body: '', kind: '', link: '' }).catch(() => undefined)
      return settled && 'value' in settled ? settled : undefined
    }, 'the main page to push a card')
    expect(pushed).toEqual({ value: null })
    // The card lives five seconds, perhaps before the main window shows.
    await waitFor(async () => {
      const main = await shownWindow(stage.display, MAIN_TITLE, shell.pid)
      return (await shownWindowsOf(stage.display, shell.pid)).find((window) => window !== main)
    }, 'the pop-up window to show the early card')
  })

  // As a player meets it: the main window minimised while another program has the focus.
  it('brings a minimised main window forward on a click and hands its page the link', async () => {
    const windows = await launchWithPopup()
    const { session } = windows.shell
    const listening = `window.__navs = []
      await shell.event.listen('app://notif-nav', (e) => window.__navs.push(e.payload))`
    await inPage(session, listening)
    const other = await startPlainWindow(stage.display)
    stage.own(other.stop)
    await run('xdotool', ['windowactivate', '--sync', other.window], { env: stage.display.env })
    const inOther = await geometry(stage.display, other.window)
    await clickAt(stage.display, inOther.x + 20, inOther.y + 20)
    await run('xdotool', ['windowminimize', '--sync', windows.main], { env: stage.display.env })
    await waitFor(async () => {
      const state = await windowManagerState(stage.display, windows.main)
      return state.iconic && state.hidden ? state : undefined
    }, 'the window manager to minimise the main window')
    expect(await stackedAbove(stage.display, windows.main, other.window)).toBe(false)

    await push(windows, 'linked', '/friends')
    const popup = await shownPopup(windows)
    // The middle of the only card, at the bottom of the window: 10 px of padding, 88 px tall.
    const at = await geometry(stage.display, popup)
    await clickAt(stage.display, at.x + at.width / 2, at.y + at.height - 10 - 44)

    const mainActive = async () => (await focus(stage.display)).active === windows.main || undefined
    await waitFor(mainActive, 'the main window to take the focus')
    expect(await mapState(stage.display, windows.main)).toBe('IsViewable')
    expect(await windowManagerState(stage.display, windows.main)).toEqual({ iconic: false, hidden: false })
    expect(await stackedAbove(stage.display, windows.main, other.window)).toBe(true)
    expect((await focus(stage.display)).input).not.toBe(popup)
    const navs = await waitFor(async () => {
      const heard = await session.executeScript<string[]>('return window.__navs')
      return heard.length ? heard : undefined
    }, 'the link')
    expect(navs).toEqual(['/friends'])
  })
})
