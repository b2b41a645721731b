// The web processes' sandbox in the real shell: on by default, off by the harness's
// setting, and a machine that cannot run it still gets a working shell that says why.
import { chmodSync, existsSync, mkdtempSync, readlinkSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest'
import { startDisplay, type Display } from './support/display'
import { invoke } from './support/page_calls'
import { pageLoaded } from './support/page_probes'
import { descendants } from './support/processes'
import { deadPort } from './support/service'
import { APP_PAGE, shellLog, startShell, type RunningShell } from './support/shell'

let display: Display
let shell: RunningShell | undefined
let fakeBin: string
const CONTAINER_MARK = '/.flatpak-info'
let markedBefore: boolean

beforeAll(async () => {
  markedBefore = existsSync(CONTAINER_MARK)
  display = await startDisplay()
  // Bubblewrap as a container that forbids namespaces answers it.
  fakeBin = mkdtempSync(join(tmpdir(), 'corvel-e2e-bin-'))
  writeFileSync(join(fakeBin, 'bwrap'), "#!/bin/sh\necho 'bwrap: No permissions to create new namespace' >&2\nexit 1\n")
  chmodSync(join(fakeBin, 'bwrap'), 0o755)
})

afterAll(async () => {
  // The sandbox's D-Bus proxy leaves this mark behind when run as root (see the display's environment).
  if (!markedBefore) rmSync(CONTAINER_MARK, { force: true })
  rmSync(fakeBin, { recursive: true, force: true })
  await display?.stop()
})

afterEach(async () => {
  await shell?.stop()
  shell = undefined
})

function webProcess(root: number): number | undefined {
  return descendants(root).find((pid) => {
    try {
      return readlinkSync(`/proc/${pid}/exe`).endsWith('/WebKitWebProcess')
    } catch {
      return false
    }
  })
}

const pidNamespace = (pid: number) => readlinkSync(`/proc/${pid}/ns/pid`)

const WITHOUT = 'web processes run without their sandbox: '

describe('web process sandbox', () => {
  // Whether the engine confines its web processes depends on the machine (it declines inside
  // containers); what never depends on it: the shell runs, and its log says so whenever its
  // web processes are not confined.
  it.each([
    { name: 'on by default, or said why not', env: () => ({ CV_WEB_SANDBOX: '' }), logged: undefined },
    { name: 'off by CV_WEB_SANDBOX=off', env: () => ({ CV_WEB_SANDBOX: 'off' }), logged: 'sandbox turned off by CV_WEB_SANDBOX' },
    {
      name: 'off, and said why, where bubblewrap cannot make namespaces',
      env: () => ({ CV_WEB_SANDBOX: '', PATH: `${fakeBin}:${display.env.PATH}` }),
      logged: `${WITHOUT}bubblewrap cannot set up the namespaces: bwrap: No permissions to create new namespace`,
    },
  ])('$name', async ({ env, logged }) => {
    const webUrl = `http://127.0.0.1:${await deadPort()}`
    shell = await startShell({ display, mode: 'embed', env: { CV_WEB_URL: webUrl, ...env() } })
    await pageLoaded(shell.session, APP_PAGE)
    expect(await invoke(shell.session, 'web_url')).toEqual({ value: webUrl })
    const web = webProcess(shell.pid)
    expect(web).toBeDefined()
    const confined = pidNamespace(web!) !== pidNamespace(shell.pid)
    const text = shellLog(shell)
    if (logged) {
      expect(confined).toBe(false)
      expect(text).toContain(logged)
    } else {
      expect(text.includes(WITHOUT)).toBe(!confined)
    }
  })
})
