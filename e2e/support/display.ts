// A private X display for one test file: Xvfb on a free display number, with openbox so
// windows get focus and close requests the way they do on a desktop.
import { execFile, spawn, type ChildProcess } from 'node:child_process'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { promisify } from 'node:util'
import { stopChild, waitFor } from './processes'

const run = promisify(execFile)
const START_WAIT_MS = 10_000
const OPENBOX_CONFIG = join(import.meta.dirname, 'openbox.xml')

export interface Display {
  /** ":N" */
  name: string
  /** What every GTK/WebKit program on this display needs in its environment. */
  env: Record<string, string>
  stop(): Promise<void>
}

// Xvfb picks a free number itself and writes it, newline-terminated, to the given fd.
function displayNumber(xvfb: ChildProcess): Promise<string> {
  return new Promise((done, fail) => {
    let text = ''
    const timer = setTimeout(() => fail(new Error('Xvfb did not report a display')), START_WAIT_MS)
    xvfb.once('error', fail)
    xvfb.once('exit', (code) => fail(new Error(`Xvfb exited with ${code}`)))
    xvfb.stdio[3]!.on('data', (chunk: Buffer) => {
      text += chunk.toString()
      if (!text.includes('\n')) return
      clearTimeout(timer)
      done(text.trim())
    })
  })
}

// Openbox announces itself on the root window once it manages windows.
async function windowManagerReady(display: string): Promise<boolean | undefined> {
  const { stdout } = await run('xprop', ['-display', display, '-root', '_NET_SUPPORTING_WM_CHECK']).catch(() => ({ stdout: '' }))
  return stdout.includes('window id') || undefined
}

// No inherited environment: a developer's desktop session must not leak into the tests.
function programEnv(display: string): Record<string, string> {
  return {
    PATH: process.env.PATH ?? '/usr/bin:/bin',
    LANG: 'C.UTF-8',
    DISPLAY: display,
    GDK_BACKEND: 'x11',
    // No session bus: GLib must not start one (with its accessibility daemons) per test.
    DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent',
    NO_AT_BRIDGE: '1',
    // The engine's sandbox, run as root, leaves an empty /.flatpak-info on the real root (a mount
    // point of its D-Bus proxy), after which every GTK program on the machine believes it runs in
    // a container. Programs here run unconfined; the sandbox file turns it on where it tests it.
    CV_WEB_SANDBOX: 'off',
    // A sanitizer build of a program reads its options here; other programs ignore them.
    ...sanitizerOptions(),
  }
}

function sanitizerOptions(): Record<string, string> {
  const names = ['ASAN_OPTIONS', 'LSAN_OPTIONS', 'UBSAN_OPTIONS']
  return Object.fromEntries(names.flatMap((name) => (process.env[name] ? [[name, process.env[name]]] : [])))
}

export async function startDisplay(): Promise<Display> {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  })
  const wmHome = mkdtempSync(join(tmpdir(), 'corvel-wm-'))
  let openbox: ChildProcess | undefined
  const stop = async () => {
    if (openbox) await stopChild(openbox)
    await stopChild(xvfb)
    rmSync(wmHome, { recursive: true, force: true })
  }
  try {
    const name = `:${await displayNumber(xvfb)}`
    const env = programEnv(name)
    openbox = spawn('openbox', ['--sm-disable', '--config-file', OPENBOX_CONFIG], {
      env: { ...env, HOME: wmHome },
      stdio: 'ignore',
    })
    let wmError: Error | undefined
    openbox.once('error', (error) => {
      wmError = error
    })
    await waitFor(
      () => {
        if (wmError) throw wmError
        return windowManagerReady(name)
      },
      'openbox',
      START_WAIT_MS,
    )
    return { name, env, stop }
  } catch (error) {
    await stop()
    throw error
  }
}
