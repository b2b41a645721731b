// The real shell in embedded mode with a user signed in through its main page against the real
// service, its tray seen over a private session bus as a desktop's panel sees it.
import { signUp } from './outbox'
import { sampleShown, signInThroughPage } from './main_page'
import { waitFor } from './processes'
import type { RunningService } from './service'
import { APP_PAGE, MAIN_TITLE, type RunningShell } from './shell'
import type { Stage } from './stage'
import { startSessionBus, startTrayWatcher, type TrayWatcher } from './tray'
import type { Session } from './webdriver'
import { shownWindow } from './x11'

export interface SignedInShell {
  service: RunningService
  shell: RunningShell
  session: Session
  tray: TrayWatcher
  /** The main window's X id. */
  main: string
}

/** A user signed in through the page, the page at `next`, the tray on the watcher's bus. */
export async function signedInShell(stage: Stage, next: string): Promise<SignedInShell> {
  const service = await stage.startService()
  const email = `tray.${Date.now()}@example.com`
  await signUp(service, email, 'Tray_Pilot', 'tray-secret')
  const bus = await startSessionBus()
  stage.own(bus.stop)
  const tray = await startTrayWatcher(bus)
  stage.own(tray.stop)
  const shell = await stage.launch({
    mode: 'embed',
    env: { CV_WEB_URL: `${service.origin}/`, DBUS_SESSION_BUS_ADDRESS: bus.address },
    page: APP_PAGE,
  })
  const { session } = shell
  const main = await waitFor(() => shownWindow(stage.display, MAIN_TITLE, shell.pid), 'the main window to show')

  // The stored pages talk to the service the shell was pointed at from the start: nobody
  // types its address.
  await sampleShown(session)
  await signInThroughPage(session, email, 'tray-secret', next)
  return { service, shell, session, tray, main }
}
