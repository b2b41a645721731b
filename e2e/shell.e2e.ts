// The real shell under the driver: what each start mode shows, the page API in its window,
// the main window put away and brought back by a second start, quitting, the ways a start
// fails, and what the stored origin serves with a content policy.
import { execFile, spawn } from 'node:child_process'
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { beforeAll, describe, expect, it } from 'vitest'
import { memberTreeOf, PAGE_API_GLOBAL, PAGE_API_MEMBERS } from '../web/shell/bridge/page_api'
import { distinctColors } from './support/image'
import { inPage, invoke, windowLabel } from './support/page_calls'
import { injectInlineScript, pageLoaded } from './support/page_probes'
import { alive, exited, waitFor } from './support/processes'
import { makeProfile } from './support/profile'
import { deadPort } from './support/service'
import { APP_PAGE, BOOT_PAGE, MAIN_TITLE, SHELL_BINARY, startProfiled, type RunningShell, type ShellMode } from './support/shell'
import { useStage } from './support/stage'
import { mapState, requestClose, shownWindow } from './support/x11'

const PROBING_TEXT = '正在连接本地服务…'
const START_WAIT_MS = 5_000
const run = promisify(execFile)

const stage = useStage()
// Nothing listens here, so no page ever reaches a service another test may be running.
let webUrl: string

beforeAll(async () => {
  webUrl = `http://127.0.0.1:${await deadPort()}`
})

function launch(mode: ShellMode, page?: string): Promise<RunningShell> {
  return stage.launch({ mode, env: { CV_WEB_URL: `${webUrl}/` }, page })
}

function shownMain(pid: number): Promise<string | undefined> {
  return shownWindow(stage.display, MAIN_TITLE, pid)
}

// Another start of the program as a user would make it, settled with its exit code and what
// it printed on the error stream.
async function startAgain(env: Record<string, string>): Promise<{ code: number | null; stderr: string }> {
  const child = spawn(SHELL_BINARY, [], { env, stdio: ['ignore', 'ignore', 'pipe'] })
  let stderr = ''
  child.stderr!.on('data', (chunk: Buffer) => (stderr += chunk.toString()))
  try {
    expect(await exited(child, START_WAIT_MS)).toBe(true)
    return { code: child.exitCode, stderr }
  } finally {
    child.kill('SIGKILL')
  }
}

describe.each([
  { mode: 'embed' as const, page: APP_PAGE },
  { mode: 'thin' as const, page: BOOT_PAGE },
])('$mode mode', ({ mode, page }) => {
  it(`opens ${page} in a shown main window`, async () => {
    const { session, pid } = await launch(mode, page)
    await waitFor(() => shownMain(pid), 'the main window to show')
    expect(await windowLabel(session)).toBe('main')
    // Painted, not a blank window.
    expect(await distinctColors(await session.takeScreenshot())).toBeGreaterThan(8)
  })
})

describe('embedded mode', () => {
  it('answers the service origin without the trailing slash it was given', async () => {
    const { session } = await launch('embed', APP_PAGE)
    expect(await invoke(session, 'web_url')).toEqual({ value: webUrl })
  })

  it('injects exactly the members the page API types declare', async () => {
    const { session } = await launch('embed', APP_PAGE)
    const members = await session.executeScript(`return (${memberTreeOf.toString()})(window.${PAGE_API_GLOBAL})`)
    expect(members).toEqual(PAGE_API_MEMBERS)
  })

  it('serves its pages with the content policy and its data without one', async () => {
    const { session } = await launch('embed', APP_PAGE)
    const policies = await inPage(
      session,
      `const policy = async (path) => {
         const response = await fetch(path)
         return [response.status, response.headers.get('content-security-policy')]
       }
       return [await policy('/index.html'), await policy('/build-stamp.json')]`,
    )
    expect(policies).toEqual({
      value: [
        [200, expect.stringContaining("script-src 'self'")],
        [200, null],
      ],
    })
  })
})

describe('main window', () => {
  const xdotool = (...args: string[]) => run('xdotool', args, { env: stage.display.env })

  it.each([
    { away: 'closed by the window manager', put: (window: string) => requestClose(stage.display, window) },
    { away: 'closed by its own page', put: (_: string, shell: RunningShell) => shell.session.executeScript('window.close()') },
    { away: 'minimised', put: (window: string) => xdotool('windowminimize', '--sync', window) },
  ])('is kept when $away, and a second start brings it back', async ({ put }) => {
    const shell = await launch('embed', APP_PAGE)
    const window = await waitFor(() => shownMain(shell.pid), 'the main window to show')

    await put(window, shell)
    // Put away, not destroyed: the same window stays, unmapped, in a live process.
    await waitFor(async () => (await mapState(stage.display, window)) === 'IsUnMapped' || undefined, 'the main window to go')
    expect(alive(shell.pid)).toBe(true)

    // With no display to open, a second start could build no window even if it tried: it
    // hands over to the first and ends with 0 all the same.
    const { DISPLAY: _, ...noDisplay } = shell.env
    expect(await startAgain(noDisplay)).toEqual({ code: 0, stderr: '' })
    await waitFor(() => shownMain(shell.pid), 'the main window to show again')
    expect(alive(shell.pid)).toBe(true)
  })
})

describe('ending', () => {
  it('ends with 0 when a page calls wf_quit', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'corvel-e2e-exit-'))
    const exitFile = join(folder, 'code')
    // The driver starts a small wrapper that keeps the shell's exit code, which only a parent
    // sees; the file appears whole, once the shell has ended.
    const keepCode = '"$0"; echo $? > "$1.part" && mv "$1.part" "$1"'
    const program = await startProfiled(stage.display, '/bin/sh', ['-c', keepCode, SHELL_BINARY, exitFile], {
      CV_SHELL_MODE: 'embed',
      CV_WEB_URL: webUrl,
    })
    try {
      await pageLoaded(program.session, APP_PAGE)
      // Neither the call's answer nor the driver's may come back from a shell that is going
      // away: the exit code tells what happened.
      await program.session.executeScript("window.__SHELL__.core.invoke('wf_quit')").catch(() => null)
      const code = await waitFor(() => (existsSync(exitFile) ? readFileSync(exitFile, 'utf8') : undefined), 'the shell to end')
      expect(code).toBe('0\n')
    } finally {
      await program.stop()
      rmSync(folder, { recursive: true, force: true })
    }
  })

  // Each change is written a moment after it is made (the store 100 ms, the window state
  // 300 ms after the last change); the quit follows at once, so it usually comes before that
  // moment (a slow machine may write earlier), and the change still reaches its file. The
  // script's own answer may be lost with the program.
  it.each([
    {
      what: 'a settings-store value',
      change: `const store = await shell.store.load('quit.json')
               await store.set('lastWords', '再见')`,
      file: 'quit.json',
      expected: { lastWords: '再见' },
    },
    {
      what: 'the main window maximised',
      change: `await shell.core.invoke('window.maximize')
               while (!(await shell.core.invoke('window.is_maximized'))) await new Promise((r) => setTimeout(r, 10))`,
      file: '.window-state.json',
      expected: { main: expect.objectContaining({ maximized: true }) },
    },
  ])('writes $what changed just before wf_quit', async ({ change, file, expected }) => {
    const { session, pid, env } = await launch('embed', APP_PAGE)
    await waitFor(() => shownMain(pid), 'the main window to show')
    await session
      .executeAsyncScript(
        `const done = arguments[arguments.length - 1]
         const shell = window.__SHELL__
         ${change}
         shell.core.invoke('wf_quit').catch(() => {})
         done()`,
      )
      .catch(() => undefined)
    await waitFor(() => !alive(pid) || undefined, 'the shell to end')
    const saved = JSON.parse(readFileSync(join(env.XDG_CONFIG_HOME, 'com.corvel.lab', file), 'utf8'))
    expect(saved).toEqual(expected)
  })

  it.each<{ why: string; env: Record<string, string>; text: string }>([
    { why: 'there is no display', env: { DISPLAY: ':' }, text: 'error while running application: cannot open the display' },
    {
      why: 'the instance name does not fit a socket address',
      env: { CV_INSTANCE: 'x'.repeat(120) },
      text: 'error while running application: single-instance: instance name too long',
    },
  ])('a start fails with 101 and says why when $why', async ({ env, text }) => {
    const profile = makeProfile()
    try {
      const { code, stderr } = await startAgain({ ...stage.display.env, ...profile.env, CV_SHELL_MODE: 'embed', ...env })
      expect(code).toBe(101)
      expect(stderr).toContain(text)
    } finally {
      profile.remove()
    }
  })
})

describe('boot page content policy', () => {
  it('runs its own hashed inline script and blocks an injected one', async () => {
    const { session } = await launch('thin', BOOT_PAGE)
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
