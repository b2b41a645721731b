// The snip overlay as a test meets it: a window of its own that shows the frozen screen.
import { waitFor } from './processes'
import type { Session } from './webdriver'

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
