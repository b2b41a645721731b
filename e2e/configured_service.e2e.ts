// The shell pointed at the real service on a port of its own, as its README offers: the
// stored pages talk to that service from the start, and the service's own pages in the thin
// shell get everything the shell gives its service (title bar, tray, pop-ups).
import { execFile } from 'node:child_process'
import { promisify } from 'node:util'
import { describe, expect, it } from 'vitest'
import { clickOn, createRoomThroughPage, sampleShown, signInThroughPage, typeInto } from './support/main_page'
import { signUp } from './support/outbox'
import { elementShown, pageLoaded } from './support/page_probes'
import { waitFor } from './support/processes'
import { deadPort, type RunningService } from './support/service'
import { APP_PAGE, MAIN_TITLE } from './support/shell'
import { useStage } from './support/stage'
import { startSessionBus, startTrayWatcher, type TrayWatcher } from './support/tray'
import { mapState, shownWindow, shownWindowsOf, windowManagerState, xdotool } from './support/x11'

const stage = useStage()
const run = promisify(execFile)

async function netWmState(window: string): Promise<string> {
  return (await run('xprop', ['-id', window, '_NET_WM_STATE'], { env: stage.display.env })).stdout
}

// A second member, straight over HTTP: signs up, signs in and takes a seat in the room.
async function joinAsSecondMember(service: RunningService, code: string): Promise<void> {
  const email = `second.${Date.now()}@example.com`
  await signUp(service, email, 'Second_Seat', 'second-secret')
  const post = (path: string, body: object, cookie = '') =>
    fetch(`${service.origin}${path}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', ...(cookie ? { Cookie: cookie } : {}) },
      body: JSON.stringify(body),
    })
  const login = await post('/api/auth/login', { email, password: 'second-secret' })
  expect(login.status).toBe(200)
  const cookie = login.headers.getSetCookie().map((line) => line.split(';')[0]).join('; ')
  const joined = await post('/api/team/rooms/join', { code }, cookie)
  expect(joined.status).toBe(200)
}

async function trayRoom(tray: TrayWatcher): Promise<string | undefined> {
  const entry = (await tray.menu()).find((each) => each.enabled && each.label.includes(' · '))
  return entry?.label
}

describe('embedded mode with the service on its own port', () => {
  it('reaches the configured service from the start', async () => {
    const service = await stage.startService()
    const { session } = await stage.launch({ mode: 'embed', env: { CV_WEB_URL: `${service.origin}/` }, page: APP_PAGE })
    await sampleShown(session)
    expect(await session.executeScript('return document.querySelector(".connection-bar") === null')).toBe(true)
  })

  it('loads the landing sample by itself once the user has given the address', async () => {
    const service = await stage.startService()
    const { session } = await stage.launch({ mode: 'embed', env: { CV_WEB_URL: `http://127.0.0.1:${await deadPort()}` }, page: APP_PAGE })
    await elementShown(session, '.connection-bar', 'the connection bar')
    await clickOn(session, '.connection-bar [aria-expanded]')
    await elementShown(session, '.connection-bar__edit input', 'the address field')
    await typeInto(session, '.connection-bar__edit input', service.origin)
    await session.executeScript("document.querySelector('.connection-bar__edit input').form.requestSubmit()")
    await sampleShown(session)
  })
})

describe('thin shell on the service on its own port', () => {
  it('gives the service pages the title bar, the tray room and pop-ups', async () => {
    const service = await stage.startService()
    const email = `frame.${Date.now()}@example.com`
    await signUp(service, email, 'Frame_Pilot', 'frame-secret')
    const bus = await startSessionBus()
    stage.own(bus.stop)
    const tray = await startTrayWatcher(bus)
    stage.own(tray.stop)
    const shell = await stage.launch({ mode: 'thin', env: { CV_WEB_URL: service.origin, DBUS_SESSION_BUS_ADDRESS: bus.address } })
    const { session } = shell
    await pageLoaded(session, `${service.origin}/`)
    const main = await waitFor(() => shownWindow(stage.display, MAIN_TITLE, shell.pid), 'the main window to show')
    await signInThroughPage(session, email, 'frame-secret', '/team')
    const code = await createRoomThroughPage(session, '光辉车')
    await waitFor(() => trayRoom(tray), 'the tray to name the room')
    expect(await trayRoom(tray)).toBe(`光辉车 · ${code}`)

    await clickOn(session, '.title-bar [aria-label=窗口置顶]')
    await waitFor(async () => (await netWmState(main)).includes('_NET_WM_STATE_ABOVE') || undefined, 'the window to stay on top')

    await clickOn(session, '.title-bar [aria-label=好友列表]')
    const friends = await waitFor(() => shownWindow(stage.display, '好友列表', shell.pid), 'the friends window')

    await clickOn(session, '.title-bar [aria-label="最大化/还原"]')
    await waitFor(async () => (await netWmState(main)).includes('_NET_WM_STATE_MAXIMIZED_HORZ') || undefined, 'the window to maximise')

    await clickOn(session, '.title-bar [aria-label=最小化]')
    await waitFor(async () => (await windowManagerState(stage.display, main)).iconic || undefined, 'the window to minimise')
    await xdotool(stage.display, ['windowactivate', '--sync', main])

    // Put away to the tray: the page no longer shows, so a room event becomes a pop-up.
    await session.executeScript('localStorage.removeItem("wf_close_action")')
    await clickOn(session, '.title-bar__close')
    await elementShown(session, '.close-dialog__option', 'the close dialog')
    await clickOn(session, '.close-dialog__option')
    await waitFor(async () => (await mapState(stage.display, main)) === 'IsUnMapped' || undefined, 'the window to go to the tray')

    await joinAsSecondMember(service, code)
    // The pop-up has no title to find it by: it is the shell's one other shown window.
    const others = async () => (await shownWindowsOf(stage.display, shell.pid)).filter((window) => window !== friends)
    await waitFor(async () => (await others()).length === 1 || undefined, 'the pop-up of the new member')
  })
})
