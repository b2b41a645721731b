// The chat window of the real shell as the frameless window its page expects: it opens in
// the middle of the work area of the main window's monitor (the display has one), its page
// moves it from the header and hides it, and chat_set_topmost keeps it above other windows.
import { describe, expect, it } from 'vitest'
import { answer, switchToWindow } from './support/page_calls'
import { pageLoaded } from './support/page_probes'
import { waitFor } from './support/processes'
import { APP_PAGE } from './support/shell'
import { useStage } from './support/stage'
import { dragPointer, geometry, keptAbove, shownWindow, workArea, xdotool, type Geometry } from './support/x11'

const CHAT_TITLE = '好友列表'
const STORED_CHAT_PAGE = 'app://localhost/chat.html'
// Openbox keeps a thin border around a window without decorations, so the content sits a
// pixel or two off the place the shell gave the window.
const FRAME_SLACK = 2

// The file's shell is the only program on its display, and its chat window has never shown.
const stage = useStage({ shell: { mode: 'embed', page: APP_PAGE } })

const shownChat = () => shownWindow(stage.display, CHAT_TITLE, stage.shell.pid)

function centreOf(area: Geometry) {
  return { x: area.x + area.width / 2, y: area.y + area.height / 2 }
}

function sameGeometry(a: Geometry, b: Geometry): boolean {
  return a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height
}

describe('the chat window as a frameless window', () => {
  it('opens in the middle of the work area, moves and hides from its page, and stays above on request', async () => {
    const { session } = stage
    expect(await answer(session, 'chat_open', { fid: '', view: 'friends' })).toBeNull()
    const chat = await waitFor(shownChat, 'the chat window to show')
    const placed = await geometry(stage.display, chat)
    expect([placed.width, placed.height]).toEqual([660, 520])
    const middle = centreOf(await workArea(stage.display))
    expect(Math.abs(centreOf(placed).x - middle.x)).toBeLessThanOrEqual(FRAME_SLACK)
    expect(Math.abs(centreOf(placed).y - middle.y)).toBeLessThanOrEqual(FRAME_SLACK)
    expect(await keptAbove(stage.display, chat)).toBe(false)

    expect(await answer(session, 'chat_set_topmost', { on: true })).toBeNull()
    await waitFor(async () => (await keptAbove(stage.display, chat)) || undefined, 'the chat window to be kept above')
    expect(await answer(session, 'chat_set_topmost', { on: false })).toBeNull()
    await waitFor(async () => !(await keptAbove(stage.display, chat)) || undefined, 'the chat window to be kept above no more')

    // A request that arrives after a quick click is over moves nothing: no release would end
    // that move, and the window would stick to the pointer (the drag below would not arrive).
    await switchToWindow(session, 'chat')
    await pageLoaded(session, STORED_CHAT_PAGE)
    const grip = { x: placed.x + Math.round(placed.width / 2), y: placed.y + 20 }
    await xdotool(stage.display, ['mousemove', '--sync', String(grip.x), String(grip.y)])
    expect(await answer(session, 'window.start_dragging')).toBeNull()
    await xdotool(stage.display, ['mousemove', '--sync', String(grip.x + 90), String(grip.y + 90)])
    await xdotool(stage.display, ['mousemove', '--sync', String(grip.x + 100), String(grip.y + 100)])
    expect(await geometry(stage.display, chat)).toEqual(placed)

    // The page's header asks the shell to move the window while the button is down; the
    // window manager then follows the pointer.
    const moved = { ...placed, x: placed.x + 70, y: placed.y + 45 }
    await dragPointer(
      stage.display,
      grip,
      { x: grip.x + 70, y: grip.y + 45 },
      async () => sameGeometry(await geometry(stage.display, chat), moved),
      () => answer(session, 'window.start_dragging'),
    )
    expect(await geometry(stage.display, chat)).toEqual(moved)

    // The page's close button hides the window. Pinned while hidden, it comes back pinned,
    // where the user left it.
    expect(await answer(session, 'window.hide')).toBeNull()
    await waitFor(async () => (await shownChat()) === undefined || undefined, 'the chat window to hide')
    await switchToWindow(session, 'main')
    expect(await answer(session, 'chat_set_topmost', { on: true })).toBeNull()
    expect(await answer(session, 'chat_open', { fid: 'ab-12' })).toBeNull()
    expect(await waitFor(shownChat, 'the chat window to show again')).toBe(chat)
    await waitFor(async () => (await keptAbove(stage.display, chat)) || undefined, 'the shown chat window to be kept above')
    await waitFor(async () => sameGeometry(await geometry(stage.display, chat), moved) || undefined, 'the chat window where it was left')
  })
})
