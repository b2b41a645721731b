// A private network namespace for programs that need fixed loopback ports (the local
// service's 127.0.0.1:5173) while other programs on this machine may hold them. Programs run
// inside through a command prefix; a port inside is reached from outside through a relay.
import { spawn, type ChildProcess } from 'node:child_process'
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createInterface } from 'node:readline'
import { stopChild } from './processes'

const RELAY = join(import.meta.dirname, 'socket_relay.mjs')
const START_WAIT_MS = 10_000

export interface PrivateNetwork {
  /** Prefix for a command that must run inside the namespace. */
  enter: string[]
  /** A port on the outside loopback that leads to `port` on the inside one. */
  reach(port: number): Promise<{ port: number; stop(): Promise<void> }>
  stop(): Promise<void>
}

// The first line a child prints, matched against `pattern`; the child's failure otherwise.
function firstLine(child: ChildProcess, pattern: RegExp, what: string): Promise<string> {
  let log = ''
  child.stderr?.on('data', (chunk: Buffer) => (log += chunk.toString()))
  return new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`${what} did not start:\n${log}`)), START_WAIT_MS)
    child.once('error', fail)
    child.once('exit', (code) => fail(new Error(`${what} exited with ${code}:\n${log}`)))
    createInterface({ input: child.stdout! }).once('line', (line) => {
      clearTimeout(timer)
      const found = pattern.exec(line)
      if (found) done(found[1])
      else fail(new Error(`${what} said: ${line}\n${log}`))
    })
  })
}

async function started(child: ChildProcess, pattern: RegExp, what: string): Promise<string> {
  try {
    return await firstLine(child, pattern, what)
  } catch (error) {
    await stopChild(child)
    throw error
  }
}

function relay(prefix: string[], listen: string, target: string): ChildProcess {
  const [file, ...args] = [...prefix, process.execPath, RELAY, listen, target]
  return spawn(file, args, { stdio: ['ignore', 'pipe', 'pipe'] })
}

/**
 * Needs root (the test harness's user) or unprivileged user namespaces; a machine that allows
 * neither fails here with the reason, never by skipping.
 */
export async function startPrivateNetwork(): Promise<PrivateNetwork> {
  const asRoot = process.getuid?.() === 0
  const own = asRoot ? ['--net'] : ['--user', '--map-root-user', '--net']
  // A new namespace has only loopback, and that one down.
  const holder = spawn('unshare', [...own, '--', 'sh', '-c', 'ip link set lo up && echo up && exec sleep infinity'], {
    stdio: ['ignore', 'pipe', 'pipe'],
  })
  await started(holder, /^(up)$/, 'a private network namespace (unshare)')
  const enter = ['nsenter', `--target=${holder.pid}`, ...(asRoot ? ['--net'] : ['--user', '--net', '--preserve-credentials']), '--']
  const sockets = mkdtempSync(join(tmpdir(), 'corvel-e2e-net-'))
  let made = 0
  return {
    enter,
    async reach(port) {
      const socket = join(sockets, `${port}-${++made}.sock`)
      const inside = relay(enter, socket, String(port))
      await started(inside, /^listening (.+)$/, 'the relay inside the namespace')
      const outside = relay([], '0', socket)
      const outer = await started(outside, /^listening (\d+)$/, 'the relay outside the namespace').catch(async (error: unknown) => {
        await stopChild(inside)
        throw error
      })
      return {
        port: Number(outer),
        async stop() {
          await stopChild(outside)
          await stopChild(inside)
        },
      }
    },
    async stop() {
      await stopChild(holder)
      rmSync(sockets, { recursive: true, force: true })
    },
  }
}
