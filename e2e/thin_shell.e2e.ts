// Thin-shell mode end to end: the real shell starts on its stored boot page, finds the real
// service, hands the window over to the service's copy of the application, and with no
// service shows the failure view, from which the offline link opens the stored copy.
import { createServer } from 'node:net'
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest'
import { startDisplay, type Display } from './support/display'
import { injectInlineScript, pageLoaded } from './support/page_probes'
import { waitFor } from './support/processes'
import { deadPort, startService, type RunningService } from './support/service'
import { startShell, type RunningShell } from './support/shell'

const BOOT_PAGE = 'app://localhost/boot.html'
const LOCAL_SERVICE = '127.0.0.1:5173'
// The boot page's budget is 15 s, checked after a probe and its retry gap have settled.
const FAILURE_WAIT_MS = 25_000

let display: Display
let shell: RunningShell | undefined
let service: RunningService | undefined

beforeAll(async () => {
  display = await startDisplay()
})

afterAll(async () => {
  await display?.stop()
})

afterEach(async () => {
  await shell?.stop()
  await service?.stop()
  shell = undefined
  service = undefined
})

function portFree(hostPort: string): Promise<boolean> {
  const [host, port] = hostPort.split(':')
  const probe = createServer()
  return new Promise((done) => {
    probe.once('error', () => done(false))
    probe.listen(Number(port), host, () => probe.close(() => done(true)))
  })
}

describe('with the service up', () => {
  it('hands the boot page over to the service copy of the application', async () => {
    service = await startService()
    shell = await startShell({ display, mode: 'thin', env: { CV_WEB_URL: service.origin } })
    await pageLoaded(shell.session, `${service.origin}/`)
    expect(await shell.session.executeScript('return window.__SHELL__?.label')).toBe('main')
    expect(await shell.session.executeScript('return document.title')).toBe('青梧工坊')
    // The page replaced the boot page: there is no way back to it.
    expect(await shell.session.executeScript('return history.length')).toBe(1)
    // The app runs under the service's policy, which keeps out what it does not serve itself.
    await waitFor(
      async () => (await shell!.session.executeScript("return document.querySelector('.home p')?.textContent")) === '桌面端' || undefined,
      'the app to mount',
    )
    const injected = await injectInlineScript(shell.session)
    expect(injected).toEqual({ ran: false, violation: expect.stringMatching(/^script-src/) })
  })

  it('finds the local service with no settings at all', async (context) => {
    if (!(await portFree(LOCAL_SERVICE))) context.skip()
    service = await startService(LOCAL_SERVICE)
    shell = await startShell({ display, mode: 'thin' })
    await pageLoaded(shell.session, `http://${LOCAL_SERVICE}/`)
  })
})

describe('with the service down', () => {
  it('shows the failure view, whose offline link opens the stored copy', async () => {
    shell = await startShell({ display, mode: 'thin', env: { CV_WEB_URL: `http://127.0.0.1:${await deadPort()}` } })
    const { session } = shell
    await pageLoaded(session, BOOT_PAGE)
    await waitFor(
      async () => (await session.executeScript<string>('return document.body.className')) === 'is-fail' || undefined,
      'the failure view',
      FAILURE_WAIT_MS,
    )
    expect(await session.text('#retry')).toBe('重试')
    await session.executeScript("document.getElementById('offline').click()")
    await pageLoaded(session, 'app://localhost/')
    expect(await session.executeScript('return window.__SHELL__?.label')).toBe('main')
  }, 40_000)
})
