// The real service program on a free loopback port, with its own database in a temp folder.
import { spawn } from 'node:child_process'
import { mkdtempSync, rmSync } from 'node:fs'
import { createServer } from 'node:net'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { createInterface } from 'node:readline'
import type { PrivateNetwork } from './network'
import { stopChild } from './processes'

const ROOT = resolve(import.meta.dirname, '../..')
export const SERVICE_BINARY = process.env.CV_SERVICE_BINARY ?? join(ROOT, 'build/corvel-service')
export const WEB_DIR = join(ROOT, 'dist')

const START_WAIT_MS = 10_000

export interface RunningService {
  origin: string
  port: number
  pid: number
  /** Its SQLite file, for tests that set up what only an administrator could. */
  dbPath: string
  /** What the service has written to its error stream so far (its log and outbox). */
  log(): string
  stop(): Promise<void>
}

export interface ServiceOptions {
  /** HOST:PORT; a free loopback port by default. */
  listen?: string
  network?: PrivateNetwork
  /** The built web app it serves; `dist/` by default. */
  web?: string
  /** The installer release folder it offers; none by default. */
  release?: string
}

export async function startService({
  listen = '127.0.0.1:0',
  network,
  web = WEB_DIR,
  release,
}: ServiceOptions = {}): Promise<RunningService> {
  const dataDir = mkdtempSync(join(tmpdir(), 'corvel-e2e-db-'))
  const dbPath = join(dataDir, 'db.sqlite')
  const [file, ...args] = [
    ...(network?.enter ?? []),
    SERVICE_BINARY,
    ...['--listen', listen, '--db', dbPath, '--web', web],
    ...(release ? ['--release', release] : []),
  ]
  const child = spawn(file, args, { stdio: ['ignore', 'pipe', 'pipe'] })
  let log = ''
  child.stderr!.on('data', (chunk: Buffer) => {
    log += chunk.toString()
  })
  const stop = async () => {
    await stopChild(child)
    rmSync(dataDir, { recursive: true, force: true })
  }
  const origin = await new Promise<string>((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`service did not start:\n${log}`)), START_WAIT_MS)
    child.once('error', fail)
    child.once('exit', (code) => fail(new Error(`service exited with ${code}:\n${log}`)))
    createInterface({ input: child.stdout! }).once('line', (line) => {
      clearTimeout(timer)
      const found = /^listening on (http:\/\/\S+)$/.exec(line)
      if (found) done(found[1])
      else fail(new Error(`unexpected first line: ${line}`))
    })
  }).catch(async (error: unknown) => {
    await stop()
    throw error
  })
  return { origin, port: Number(new URL(origin).port), pid: child.pid!, dbPath, log: () => log, stop }
}

// A loopback port that nothing listens on: bound once by the OS, then released.
export async function deadPort(): Promise<number> {
  const server = createServer()
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done))
  const { port } = server.address() as { port: number }
  await new Promise<void>((done) => server.close(() => done()))
  return port
}
