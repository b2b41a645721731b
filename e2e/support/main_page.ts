// The main page driven as its user drives it: moving between its pages, typing into its
// fields, signing in through its form and opening a room from the lobby.
import { elementShown } from './page_probes'
import { waitFor } from './processes'
import type { Session } from './webdriver'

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

export function clickOn(session: Session, css: string): Promise<unknown> {
  return session.executeScript('document.querySelector(arguments[0]).click()', css)
}

/** Signs in through the sign-in form and waits for the page it leads to. */
export async function signInThroughPage(session: Session, email: string, password: string, next: string): Promise<void> {
  await go(session, `/login?next=${next}`)
  await elementShown(session, 'form[novalidate]', 'the sign-in form')
  await typeInto(session, 'input[type=email]', email)
  await typeInto(session, 'input[type=password]', password)
  await session.executeScript("document.querySelector('form[novalidate]').requestSubmit()")
  await waitFor(
    async () => (await session.executeScript<string>('return location.pathname')) === next || undefined,
    'the page after signing in',
  )
}

/** Creates a room named `name` from the lobby the page shows; the room's code. */
export async function createRoomThroughPage(session: Session, name: string): Promise<string> {
  await elementShown(session, '[data-test=open-create]', 'the lobby')
  await clickOn(session, '[data-test=open-create]')
  await elementShown(session, '[data-test=create-name]', 'the create dialog')
  await typeInto(session, '[data-test=create-name]', name)
  await clickOn(session, '[data-test=create-submit]')
  return waitFor(
    async () => /^\/team\/([A-Z0-9]{6})$/.exec(await session.executeScript<string>('return location.pathname'))?.[1],
    'the room page',
  )
}

/** Once the landing sample has shown the service's relic data, its footer. */
export function sampleShown(session: Session): Promise<string> {
  return waitFor(async () => {
    const footer = await session.executeScript<string | null>(
      "return document.querySelector('[data-test=sample-footer]')?.textContent ?? null",
    )
    return footer && /^共 \d+ 项奖励/.test(footer) ? footer : undefined
  }, 'the landing sample to show the service data')
}
