// The snip overlay as a test meets it: a window of its own that shows the frozen screen.
import type { Display } from './display'
import { waitFor } from './processes'
import type { Session } from './webdriver'
import { xdotool, type Geometry } from './x11'

// The overlay starts a page of its own: on a busy machine that takes a while.
const OVERLAY_WAIT_MS = 30_000

/** Switches the session to the overlay once its screenshot is showing; answers the caller's
 * handle. `before` are the window handles there were before the snip was asked for. */
export async function enterOverlay(session: Session, before: string[]): Promise<string> {
  const caller = await session.windowHandle()
  const overlay = await waitFor(
    async () => (await session.windowHandles()).find((handle) => !before.includes(handle)),
    'the overlay window',
  )
  await session.switchToWindow(overlay)
  await waitFor(
    () =>
      session
        .executeScript<boolean>('const img = document.querySelector("img"); return !!img && img.complete && img.naturalWidth > 0')
        .then((shown) => shown || undefined),
    'the overlay to show the screenshot',
    OVERLAY_WAIT_MS,
  )
  return caller
}

/** Starts a snip with `start` (what the user clicks for it) and drags over `spot`, corner to
 * corner a little inside its edges; the session is back on the caller's window after. */
export async function snipOver(session: Session, display: Display, spot: Geometry, start: () => Promise<unknown>): Promise<void> {
  const before = await session.windowHandles()
  await start()
  const caller = await enterOverlay(session, before)
  const from = { x: spot.x + 4, y: spot.y + 4 }
  const to = { x: spot.x + spot.width - 4, y: spot.y + spot.height - 4 }
  await xdotool(display, ['mousemove', '--sync', String(from.x), String(from.y), 'mousedown', '1'])
  await xdotool(display, ['mousemove', '--sync', String(from.x + 40), String(from.y + 40)])
  await xdotool(display, ['mousemove', '--sync', String(to.x), String(to.y), 'mouseup', '1'])
  await session.switchToWindow(caller)
}
