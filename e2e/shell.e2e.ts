// The real shell under the driver: what each start mode shows, the page API in its window,
// the main window's close-to-hide with a second start bringing it back, and the boot page's
// content policy.
import { spawn } from 'node:child_process'
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest'
import { memberTreeOf, PAGE_API_GLOBAL, PAGE_API_MEMBERS } from '../web/shell/page_api'
import { startDisplay, type Display } from './support/display'
import { distinctColors } from './support/image'
import { injectInlineScript, invoke, pageLoaded } from './support/page_probes'
import { alive, exited, waitFor } from './support/processes'
import { deadPort } from './support/service'
import { MAIN_TITLE, SHELL_BINARY, startShell, type RunningShell } from './support/shell'
import { mapState, requestClose, shownWindow } from './support/x11'

const APP_PAGE = 'app://localhost/'
const BOOT_PAGE = 'app://localhost/boot.html'
const PROBING_TEXT = '正在连接本地服务…'
const SECOND_START_WAIT_MS = 5_000

let display: Display
let shell: RunningShell | undefined
// Nothing listens here, so no page ever reaches a service another test may be running.
let webUrl: string

beforeAll(async () => {
  display = await startDisplay()
  webUrl = `http://127.0.0.1:${await deadPort()}`
})

afterAll(async () => {
  await display?.stop()
})

afterEach(async () => {
  await shell?.stop()
  shell = undefined
})

async function launch(mode: 'embed' | 'thin'): Promise<RunningShell> {
  shell = await startShell({ display, mode, env: { CV_WEB_URL: `${webUrl}/` } })
  return shell
}

function shownMain(pid: number): Promise<string | undefined> {
  return shownWindow(display, MAIN_TITLE, pid)
}

describe.each([
  { mode: 'embed' as const, page: APP_PAGE },
  { mode: 'thin' as const, page: BOOT_PAGE },
])('$mode mode', ({ mode, page }) => {
  it(`opens ${page} in a shown main window`, async () => {
    const { session, pid } = await launch(mode)
    await pageLoaded(session, page)
    await waitFor(() => shownMain(pid), 'the main window to show')
    expect(await session.executeScript('return window.__SHELL__?.label')).toBe('main')
    // Painted, not a blank window.
    expect(await distinctColors(await session.takeScreenshot())).toBeGreaterThan(8)
  })
})

describe('embedded mode', () => {
  it('answers commands through the page API and rejects an unknown one with a text', async () => {
    const { session } = await launch('embed')
    await pageLoaded(session, APP_PAGE)
    expect(await invoke(session, 'web_url')).toEqual({ value: webUrl })
    const unknown = await invoke(session, 'no_such_command')
    expect(unknown).toHaveProperty('error')
    expect((unknown as { error: string }).error).not.toBe('')
  })

  it('injects exactly the members the page API types declare', async () => {
    const { session } = await launch('embed')
    await pageLoaded(session, APP_PAGE)
    const members = await session.executeScript(`return (${memberTreeOf.toString()})(window.${PAGE_API_GLOBAL})`)
    expect(members).toEqual(PAGE_API_MEMBERS)
  })

  it('hides the main window on a close request; a second start shows it and ends with 0', async () => {
    const { session, pid, env } = await launch('embed')
    await pageLoaded(session, APP_PAGE)
    const window = await waitFor(() => shownMain(pid), 'the main window to show')

    await requestClose(display, window)
    // Hidden, not destroyed: the same window stays, unmapped.
    await waitFor(async () => (await mapState(display, window)) === 'IsUnMapped' || undefined, 'the main window to hide')
    expect(alive(pid)).toBe(true)

    const second = spawn(SHELL_BINARY, [], { env, stdio: 'ignore' })
    try {
      expect(await exited(second, SECOND_START_WAIT_MS)).toBe(true)
      expect(second.exitCode).toBe(0)
    } finally {
      second.kill('SIGKILL')
    }
    await waitFor(() => shownMain(pid), 'the main window to show again')
    expect(alive(pid)).toBe(true)
  })
})

describe('boot page content policy', () => {
  it('runs its own hashed inline script and blocks an injected one', async () => {
    const { session } = await launch('thin')
    await pageLoaded(session, BOOT_PAGE)
    // Only the page's inline script wires the retry button, which resets the failure view.
    const afterRetry = await session.executeScript<[string, string]>(`
      document.body.className = 'is-fail'
      document.getElementById('status').textContent = ''
      document.getElementById('retry').click()
      return [document.body.className, document.getElementById('status').textContent]`)
    expect(afterRetry).toEqual(['', PROBING_TEXT])

    const injected = await injectInlineScript(session)
    expect(injected.ran).toBe(false)
    expect(injected.violation).toMatch(/^script-src/)
  })
})
