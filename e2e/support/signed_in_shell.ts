// The real shell in embedded mode with a user signed in through its main page against the real
// service, its tray seen over a private session bus as a desktop's panel sees it.
import { signUp } from './outbox'
import { elementShown } from './page_probes'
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

export async function go(session: Session, path: string): Promise<void> {
  await session.executeScript("history.pushState(null, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'))", path)
}

// As typing does: the value, then the input event the page's bindings listen for.
export async function typeInto(session: Session, css: string, value: string): Promise<void> {
  await session.executeScript(
    `const field = document.querySelector(arguments[0])
     field.value = arguments[1]
     field.dispatchEvent(new Event('input'))`,
    css,
    value,
  )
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

  // The stored pages talk to the built-in service address, which nothing answers here: the
  // connection bar takes this service's address instead, as a user would give it.
  await elementShown(session, '.connection-bar', 'the connection bar')
  await session.executeScript("document.querySelector('.connection-bar [aria-expanded]').click()")
  await elementShown(session, '.connection-bar__edit input', 'the address field')
  await typeInto(session, '.connection-bar__edit input', `${service.origin}/`)
  await session.executeScript("document.querySelector('.connection-bar__edit input').form.requestSubmit()")
  await waitFor(
    async () => (await session.executeScript<boolean>("return document.querySelector('.connection-bar') === null")) || undefined,
    'the service to answer',
  )

  await go(session, `/login?next=${next}`)
  await elementShown(session, 'form[novalidate]', 'the sign-in form')
  await typeInto(session, 'input[type=email]', email)
  await typeInto(session, 'input[type=password]', 'tray-secret')
  await session.executeScript("document.querySelector('form[novalidate]').requestSubmit()")
  await waitFor(async () => (await session.executeScript<string>('return location.pathname')) === next || undefined, 'the page after signing in')
  return { service, shell, session, tray, main }
}

/** Creates a room named `name` from the lobby the page shows; its code. */
export async function createRoom(session: Session, name: string): Promise<string> {
  await elementShown(session, '[data-test=open-create]', 'the lobby')
  await session.executeScript("document.querySelector('[data-test=open-create]').click()")
  await elementShown(session, '[data-test=create-name]', 'the create dialog')
  await typeInto(session, '[data-test=create-name]', name)
  await session.executeScript("document.querySelector('[data-test=create-submit]').click()")
  return waitFor(
    async () => /^\/team\/([A-Z0-9]{6})$/.exec(await session.executeScript<string>('return location.pathname'))?.[1],
    'the room page',
  )
}
