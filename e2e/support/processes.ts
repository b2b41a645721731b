// Child processes the harness starts and must leave nothing of: exit waits, stop by pid,
// and the process tree under a pid read from /proc.
import { type ChildProcess } from 'node:child_process'
import { readdirSync, readFileSync } from 'node:fs'

const STOP_WAIT_MS = 3_000

export function exited(child: ChildProcess, waitMs: number): Promise<boolean> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve(true)
  return new Promise((done) => {
    const timer = setTimeout(() => done(false), waitMs)
    child.once('exit', () => {
      clearTimeout(timer)
      done(true)
    })
  })
}

export function signal(pid: number, name: NodeJS.Signals): void {
  try {
    process.kill(pid, name)
  } catch {
    // already gone
  }
}

// SIGTERM first so the program can tidy up; SIGKILL when it does not listen.
export async function stopChild(child: ChildProcess): Promise<void> {
  signal(child.pid!, 'SIGTERM')
  if (!(await exited(child, STOP_WAIT_MS))) {
    signal(child.pid!, 'SIGKILL')
    await exited(child, STOP_WAIT_MS)
  }
}

// The fields after the command name: state, parent pid, ... (the name may hold spaces and
// parentheses, the fields after the last ')' do not).
function statFields(pid: number): string[] | undefined {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8')
    return stat.slice(stat.lastIndexOf(')') + 2).split(' ')
  } catch {
    return undefined
  }
}

// Zombies count as gone: they hold no resources and only their parent can reap them.
export function alive(pid: number): boolean {
  const fields = statFields(pid)
  return fields !== undefined && fields[0] !== 'Z'
}

function parentOf(pid: number): number | undefined {
  const fields = statFields(pid)
  return fields && Number(fields[1])
}

// Every live process below `root`, parents before children.
export function descendants(root: number): number[] {
  const children = new Map<number, number[]>()
  for (const entry of readdirSync('/proc')) {
    const pid = Number(entry)
    if (!Number.isInteger(pid)) continue
    const parent = parentOf(pid)
    if (parent === undefined) continue
    children.set(parent, [...(children.get(parent) ?? []), pid])
  }
  const found: number[] = []
  const queue = [root]
  while (queue.length) {
    for (const child of children.get(queue.shift()!) ?? []) {
      found.push(child)
      queue.push(child)
    }
  }
  return found.filter(alive)
}

export async function waitFor<T>(
  probe: () => T | undefined | Promise<T | undefined>,
  what: string,
  timeoutMs = 10_000,
  stepMs = 50,
): Promise<T> {
  const deadline = Date.now() + timeoutMs
  for (;;) {
    const value = await probe()
    if (value !== undefined) return value
    if (Date.now() > deadline) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`)
    await new Promise((done) => setTimeout(done, stepMs))
  }
}

// Ends the given processes by pid: a polite signal, then a hard one for any that stay.
export async function stopPids(pids: number[]): Promise<void> {
  for (const pid of pids) signal(pid, 'SIGTERM')
  const left = () => pids.filter(alive)
  await waitFor(() => left().length === 0 || undefined, 'processes to end', STOP_WAIT_MS).catch(() => {
    for (const pid of left()) signal(pid, 'SIGKILL')
  })
}
