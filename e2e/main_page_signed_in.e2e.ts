// The main page in the real shell, embedded mode, signed in against the real service: the
// tray's notification item opens the notification panel.
import { describe, expect, it } from 'vitest'
import { signUp } from './support/outbox'
import { elementShown } from './support/page_probes'
import { waitFor } from './support/processes'
import { APP_PAGE, MAIN_TITLE } from './support/shell'
import { useStage } from './support/stage'
import { shownWindow } from './support/x11'

const stage = useStage()

describe('main page signed in through the service', () => {
  it("opens the notification panel on the tray's 通知 item", async () => {
    const service = await stage.startService()
    const email = `tray.${Date.now()}@example.com`
    await signUp(service, email, 'Tray_Pilot', 'tray-secret')
    const shell = await stage.launch({ mode: 'embed', env: { CV_WEB_URL: `${service.origin}/` }, page: APP_PAGE })
    const { session } = shell
    await waitFor(() => shownWindow(stage.display, MAIN_TITLE, shell.pid), 'the main window to show')

    // The stored pages talk to the built-in service address, which nothing answers here: the
    // connection bar takes this service's address instead, as a user would give it.
    await elementShown(session, '.connection-bar', 'the connection bar')
    await session.executeScript("document.querySelector('.connection-bar [aria-expanded]').click()")
    await elementShown(session, '.connection-bar__edit input', 'the address field')
    await session.executeScript(
      `const field = document.querySelector('.connection-bar__edit input')
       field.value = arguments[0]
       field.dispatchEvent(new Event('input'))
       field.form.requestSubmit()`,
      `${service.origin}/`,
    )
    await waitFor(
      async () => (await session.executeScript<boolean>("return document.querySelector('.connection-bar') === null")) || undefined,
      'the service to answer',
    )

    // Signing in leads to `next`: a page in the frame, whose bar holds the bell.
    await session.executeScript("history.pushState(null, '', '/login?next=/trade'); dispatchEvent(new PopStateEvent('popstate'))")
    await elementShown(session, 'form[novalidate]', 'the sign-in form')
    await session.executeScript(
      `const fill = (selector, value) => {
         const field = document.querySelector(selector)
         field.value = value
         field.dispatchEvent(new Event('input'))
       }
       fill('input[type=email]', arguments[0])
       fill('input[type=password]', arguments[1])
       document.querySelector('form[novalidate]').requestSubmit()`,
      email,
      'tray-secret',
    )
    await waitFor(async () => (await session.executeScript<string>('return location.pathname')) === '/trade' || undefined, 'the page after signing in')
    await elementShown(session, '.notify__bell', 'the bell of a signed-in user')

    // What the shell runs in the main page for the tray's item.
    await session.executeScript("window.dispatchEvent(new CustomEvent('app://open-notifications'))")
    await elementShown(session, '.notify__panel', 'the notification panel')
    expect(await session.text('.notify__head strong')).toBe('通知')
  })
})
