// The notification pop-up page of the real shell as a test watches it from inside: the cards
// the shell handed it, in order, and the clicks it got.
import type { NotifCard } from '../../web/shell/bridge/commands'
import { inPage } from './page_calls'
import { pageLoaded, windowShowing } from './page_probes'
import type { Session } from './webdriver'

export const NOTIF_PAGE = 'app://localhost/notif.html'

// The pop-up page listens for cards from its start; one more listener on the same channel is
// in place once its call settles, after that request was served. Returns the pop-up page's
// handle; the driver is left in the window it was in.
export async function popupListening(session: Session): Promise<string> {
  const caller = await session.windowHandle()
  const popup = await windowShowing(session, NOTIF_PAGE, 'the pop-up page')
  await pageLoaded(session, NOTIF_PAGE)
  const listening = await inPage(
    session,
    `window.__cards = []
     await shell.event.listen('app://notif-card', (e) => window.__cards.push(e.payload))
     return true`,
  )
  if (!('value' in listening)) throw new Error(`the pop-up page did not listen: ${listening.error}`)
  await session.executeScript("window.__clicks = 0; document.addEventListener('click', () => window.__clicks++, true)")
  await session.switchToWindow(caller)
  return popup
}

/** The cards the pop-up page was handed so far; the driver stays in the window it was in. */
export async function cardsHanded(session: Session, popupPage: string): Promise<NotifCard[]> {
  const caller = await session.windowHandle()
  await session.switchToWindow(popupPage)
  const cards = await session.executeScript<NotifCard[]>('return window.__cards')
  await session.switchToWindow(caller)
  return cards
}
