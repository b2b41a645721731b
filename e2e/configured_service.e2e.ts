// The shell pointed at the real service on a port of its own, as its README offers: the
// stored pages talk to that service from the start, and the service's own pages in the thin
// shell get everything the shell gives its service (title bar, tray, pop-ups).
import { execFile } from 'node:child_process'
import { promisify } from 'node:util'
import { describe, expect, it } from 'vitest'
import { clickOn, createRoomThroughPage, sampleShown, signInThroughPage } from './support/main_page'
import { inPage } from './support/page_calls'
import { signUp } from './support/outbox'
import { elementShown, pageLoaded } from './support/page_probes'
import { waitFor } from './support/processes'
import { deadPort, type RunningService } from './support/service'
import { APP_PAGE, MAIN_TITLE } from './support/shell'
import { useStage } from './support/stage'
import { startSessionBus, startTrayWatcher, type TrayWatcher } from './support/tray'
import { clickAt, focus, geometry, mapState, shownWindow, shownWindowsOf, stackedAbove, windowManagerState } from './support/x11'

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
  const cookie = login.headers
    .getSetCookie()
    .map((line) => line.split(';')[0])
    .join('; ')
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

  it('loads the landing sample by itself once the service answers a retry', async () => {
    const port = await deadPort()
    const { session } = await stage.launch({ mode: 'embed', env: { CV_WEB_URL: `http://127.0.0.1:${port}` }, page: APP_PAGE })
    await elementShown(session, '.connection-bar', 'the connection bar')
    const footer = () =>
      session.executeScript<string | null>("return document.querySelector('[data-test=sample-footer]')?.textContent ?? null")
    await waitFor(async () => (await footer()) === '数据链中断 · 可手动重试' || undefined, 'the sample to fail')
    await stage.startService(`127.0.0.1:${port}`)
    // The bar's first button: 重试.
    await clickOn(session, '.connection-bar button')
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
    await sampleShown(session)
    await signInThroughPage(session, email, 'frame-secret', '/team')
    const code = await createRoomThroughPage(session, '光辉车')
    await waitFor(() => trayRoom(tray), 'the tray to name the room')
    expect(await trayRoom(tray)).toBe(`光辉车 · ${code}`)

    await clickOn(session, '.title-bar [aria-label=窗口置顶]')
    await waitFor(async () => (await netWmState(main)).includes('_NET_WM_STATE_ABOVE') || undefined, 'the window to stay on top')
    await clickOn(session, '.title-bar [aria-label=取消置顶]')
    await waitFor(async () => !(await netWmState(main)).includes('_NET_WM_STATE_ABOVE') || undefined, 'the window to stay on top no more')

    await clickOn(session, '.title-bar [aria-label=好友列表]')
    const friends = await waitFor(() => shownWindow(stage.display, '好友列表', shell.pid), 'the friends window')

    await clickOn(session, '.title-bar [aria-label="最大化/还原"]')
    await waitFor(async () => (await netWmState(main)).includes('_NET_WM_STATE_MAXIMIZED_HORZ') || undefined, 'the window to maximise')

    // Put away to the tray, and back from the tray's first item.
    await session.executeScript('localStorage.removeItem("wf_close_action")')
    await clickOn(session, '.title-bar__close')
    await elementShown(session, '.close-dialog__option', 'the close dialog')
    await clickOn(session, '.close-dialog__option')
    await waitFor(async () => (await mapState(stage.display, main)) === 'IsUnMapped' || undefined, 'the window to go to the tray')
    await tray.click('显示主窗口')
    await waitFor(async () => (await mapState(stage.display, main)) === 'IsViewable' || undefined, 'the window to come back')

    // Minimised, the page no longer shows: a room event becomes a pop-up, and a click on it
    // brings the window back to the room.
    await clickOn(session, '.title-bar [aria-label=最小化]')
    await waitFor(async () => (await windowManagerState(stage.display, main)).iconic || undefined, 'the window to minimise')
    const listening = await inPage(
      session,
      "window.__navs = []; await shell.event.listen('app://notif-nav', (e) => window.__navs.push(e.payload))",
    )
    expect(listening).not.toHaveProperty('error')
    await joinAsSecondMember(service, code)
    // The pop-up has no title to find it by: it is the shell's one other shown window.
    const popup = await waitFor(
      async () => (await shownWindowsOf(stage.display, shell.pid)).find((window) => window !== friends && window !== main),
      'the pop-up of the new member',
    )
    const at = await geometry(stage.display, popup)
    await clickAt(stage.display, at.x + at.width / 2, at.y + at.height - 10 - 44)
    await waitFor(async () => (await focus(stage.display)).active === main || undefined, 'the main window to take the focus')
    expect(await windowManagerState(stage.display, main)).toEqual({ iconic: false, hidden: false })
    expect(await stackedAbove(stage.display, main, friends)).toBe(true)
    const navs = await waitFor(async () => {
      const heard = await session.executeScript<string[]>('return window.__navs')
      return heard.length ? heard : undefined
    }, 'the room link')
    expect(navs).toEqual([`/team/${code}`])
  })
})
