// The main page in the real shell, embedded mode, signed in against the real service, with
// its tray seen over a private session bus as a desktop's panel sees it: the tray's 通知 item
// opens the notification panel, and its room entry follows the room the page is in.
import { describe, expect, it } from 'vitest'
import { signUp } from './support/outbox'
import { elementShown } from './support/page_probes'
import { waitFor } from './support/processes'
import { APP_PAGE, MAIN_TITLE } from './support/shell'
import { useStage } from './support/stage'
import { startSessionBus, startTrayWatcher, type TrayMenuEntry, type TrayWatcher } from './support/tray'
import type { Session } from './support/webdriver'
import { shownWindow } from './support/x11'

const stage = useStage()

// Second after 显示主窗口, separators aside.
const ROOM_ENTRY_INDEX = 1

async function go(session: Session, path: string): Promise<void> {
  await session.executeScript("history.pushState(null, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'))", path)
}

// As typing does: the value, then the input event the page's bindings listen for.
async function typeInto(session: Session, css: string, value: string): Promise<void> {
  await session.executeScript(
    `const field = document.querySelector(arguments[0])
     field.value = arguments[1]
     field.dispatchEvent(new Event('input'))`,
    css,
    value,
  )
}

// A user signed in through the page, the page at `next`, the tray on the watcher's bus.
async function signedInShell(next: string): Promise<{ session: Session; tray: TrayWatcher }> {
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
  await waitFor(() => shownWindow(stage.display, MAIN_TITLE, shell.pid), 'the main window to show')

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
  return { session, tray }
}

async function roomEntry(tray: TrayWatcher): Promise<Pick<TrayMenuEntry, 'label' | 'enabled'>> {
  const { label, enabled } = (await tray.menu()).filter((entry) => entry.type !== 'separator')[ROOM_ENTRY_INDEX]
  return { label, enabled }
}

describe('main page signed in through the service', () => {
  it("opens the notification panel on the tray's 通知 item", async () => {
    const { session, tray } = await signedInShell('/trade')
    await elementShown(session, '.notify__bell', 'the bell of a signed-in user')

    await tray.click('通知')
    await elementShown(session, '.notify__panel', 'the notification panel')
    expect(await session.text('.notify__head strong')).toBe('通知')
  })

  it("names the room in the tray's room entry while the page is in it, and clears it on leaving", async () => {
    const { session, tray } = await signedInShell('/team')
    expect(await roomEntry(tray)).toEqual({ label: '当前房间', enabled: false })

    await elementShown(session, '[data-test=open-create]', 'the lobby')
    await session.executeScript("document.querySelector('[data-test=open-create]').click()")
    await elementShown(session, '[data-test=create-name]', 'the create dialog')
    await typeInto(session, '[data-test=create-name]', '光辉车')
    await session.executeScript("document.querySelector('[data-test=create-submit]').click()")
    const code = await waitFor(
      async () => /^\/team\/([A-Z0-9]{6})$/.exec(await session.executeScript<string>('return location.pathname'))?.[1],
      'the room page',
    )
    await waitFor(async () => ((await roomEntry(tray)).enabled ? true : undefined), 'the tray to name the room')
    expect(await roomEntry(tray)).toEqual({ label: `光辉车 · ${code}`, enabled: true })

    await session.executeScript("document.querySelector('[data-test=room-leave]').click()")
    await elementShown(session, '.wf-confirm__body', 'the leave confirmation')
    await session.executeScript(
      "[...document.querySelectorAll('button')].find((button) => button.textContent.trim() === '解散房间' && button.closest('.wf-dialog')).click()",
    )
    await waitFor(async () => ((await roomEntry(tray)).enabled ? undefined : true), 'the tray to clear the room')
    expect(await roomEntry(tray)).toEqual({ label: '当前房间', enabled: false })
  })
})
