// The tray as a desktop sees it: a private session bus, a status-notifier watcher on it that
// hears the shell's tray item register, and the item's menu read and clicked over the bus.
import { spawn, execFile, type ChildProcess } from 'node:child_process'
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { promisify } from 'node:util'
import { stopChild, waitFor } from './processes'

const TRAY_HOST = process.env.CV_TRAY_HOST ?? join(resolve(import.meta.dirname, '../..'), 'build/tray_host')
const run = promisify(execFile)

export interface SessionBus {
  /** DBUS_SESSION_BUS_ADDRESS for programs on this bus. */
  address: string
  stop(): Promise<void>
}

export interface TrayMenuEntry {
  id: number
  type: string
  label: string
  enabled: boolean
}

export interface TrayWatcher {
  /** The registered item's menu, in order. */
  menu(): Promise<TrayMenuEntry[]>
  /** Clicks the entry with this label, as a panel does. */
  click(label: string): Promise<void>
  stop(): Promise<void>
}

/** Lines a child prints, kept as they come. */
function lines(child: ChildProcess): () => string[] {
  let text = ''
  child.stdout!.on('data', (chunk: Buffer) => (text += chunk.toString()))
  return () => text.split('\n').slice(0, -1)
}

// A socket file rather than an abstract address: abstract sockets stay inside a network
// namespace, and a shell may run in one. No service folders: nothing is started on demand, so
// the accessibility daemons a desktop bus would launch never run, nor outlive the test.
function busConfig(socket: string): string {
  return `<busconfig>
  <type>session</type>
  <listen>unix:path=${socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>`
}

export async function startSessionBus(): Promise<SessionBus> {
  const dir = mkdtempSync(join(tmpdir(), 'cv-bus-'))
  const config = join(dir, 'bus.conf')
  writeFileSync(config, busConfig(join(dir, 'bus')))
  const daemon = spawn('dbus-daemon', [`--config-file=${config}`, '--nofork', '--print-address'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  })
  const printed = lines(daemon)
  const stop = async () => {
    await stopChild(daemon)
    rmSync(dir, { recursive: true, force: true })
  }
  try {
    const address = await waitFor(() => printed()[0], 'the session bus')
    return { address, stop }
  } catch (error) {
    await stop()
    throw error
  }
}

/** A watcher on `bus`, up before the shell starts; its questions wait for the shell's item. */
export async function startTrayWatcher(bus: SessionBus): Promise<TrayWatcher> {
  const env = { PATH: process.env.PATH ?? '/usr/bin:/bin', DBUS_SESSION_BUS_ADDRESS: bus.address }
  const watcher = spawn(TRAY_HOST, ['watch'], { env, stdio: ['ignore', 'pipe', 'inherit'] })
  const printed = lines(watcher)
  const stop = () => stopChild(watcher)
  try {
    await waitFor(() => (printed()[0] === 'ready' ? true : undefined), 'the tray watcher')
    const item = async () => (await waitFor(() => printed()[1], 'the tray item to register')).split(' ')
    const menu = async () => JSON.parse((await run(TRAY_HOST, ['menu', ...(await item())], { env })).stdout) as TrayMenuEntry[]
    return {
      menu,
      async click(label) {
        const entry = (await menu()).find((found) => found.label === label)
        if (!entry) throw new Error(`no tray entry reads ${label}`)
        await run(TRAY_HOST, ['click', ...(await item()), String(entry.id)], { env })
      },
      stop,
    }
  } catch (error) {
    await stop()
    throw error
  }
}
