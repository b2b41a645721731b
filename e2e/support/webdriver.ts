// Our own small W3C WebDriver client over fetch, and WebKitWebDriver as a child process that
// launches the program under test and leaves none of its processes behind.
import { spawn } from 'node:child_process'
import { realpathSync, readlinkSync } from 'node:fs'
import type { PrivateNetwork } from './network'
import { descendants, exited, stopChild, stopPids, waitFor } from './processes'
import { deadPort } from './service'

const DRIVER = process.env.CV_WEBDRIVER ?? '/usr/bin/WebKitWebDriver'
const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf'
const START_WAIT_MS = 10_000
const COMMAND_WAIT_MS = 30_000

export class WebDriverError extends Error {
  constructor(
    readonly code: string,
    message: string,
  ) {
    super(`${code}: ${message}`)
  }
}

async function request<T>(method: string, url: string, body?: unknown): Promise<T> {
  const response = await fetch(url, {
    method,
    headers: body === undefined ? undefined : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(COMMAND_WAIT_MS),
  })
  const { value } = (await response.json()) as { value: T & { error?: string; message?: string } }
  if (!response.ok) throw new WebDriverError(value?.error ?? String(response.status), value?.message ?? '')
  return value
}

// WebKit without accelerated compositing answers a screenshot only after its next paint, and a
// still page never paints again; a 1-pixel, all-but-invisible flicker gives it that paint.
const REPAINT_START = `
  const dot = document.createElement('div')
  dot.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none'
  document.documentElement.append(dot)
  let on = false
  const timer = setInterval(() => { on = !on; dot.style.background = on ? 'rgba(0,0,0,0.01)' : 'transparent' }, 30)
  window.__e2eRepaintStop = () => { clearInterval(timer); dot.remove() }`
const REPAINT_STOP = 'window.__e2eRepaintStop?.(); delete window.__e2eRepaintStop'

export class Session {
  constructor(
    readonly base: string,
    readonly id: string,
  ) {}

  private call<T>(method: string, path: string, body?: unknown): Promise<T> {
    return request<T>(method, `${this.base}/session/${this.id}${path}`, body)
  }

  navigate(url: string): Promise<null> {
    return this.call('POST', '/url', { url })
  }
  title(): Promise<string> {
    return this.call('GET', '/title')
  }
  currentUrl(): Promise<string> {
    return this.call('GET', '/url')
  }
  /** `script` is a function body; `arguments` holds `args`. */
  executeScript<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.call('POST', '/execute/sync', { script, args })
  }
  /** The last entry of `arguments` is the callback that settles the call. */
  executeAsyncScript<T>(script: string, ...args: unknown[]): Promise<T> {
    return this.call('POST', '/execute/async', { script, args })
  }
  async findElement(css: string): Promise<string> {
    const found = await this.call<Record<string, string>>('POST', '/element', { using: 'css selector', value: css })
    return found[ELEMENT_KEY]
  }
  /** A real pointer click in the middle of the element: a user gesture to the page. */
  click(element: string): Promise<null> {
    return this.call('POST', `/element/${element}/click`, {})
  }
  elementText(element: string): Promise<string> {
    return this.call('GET', `/element/${element}/text`)
  }
  async text(css: string): Promise<string> {
    return this.elementText(await this.findElement(css))
  }
  windowHandle(): Promise<string> {
    return this.call('GET', '/window')
  }
  windowHandles(): Promise<string[]> {
    return this.call('GET', '/window/handles')
  }
  switchToWindow(handle: string): Promise<null> {
    return this.call('POST', '/window', { handle })
  }
  /** PNG bytes of the current browsing context's viewport. */
  async takeScreenshot(): Promise<Buffer> {
    await this.executeScript(REPAINT_START)
    try {
      return Buffer.from(await this.call<string>('GET', '/screenshot'), 'base64')
    } finally {
      await this.executeScript(REPAINT_STOP)
    }
  }
  delete(): Promise<null> {
    return request('DELETE', `${this.base}/session/${this.id}`)
  }
}

export interface DriverOptions {
  binary: string
  args?: string[]
  env: Record<string, string>
  /** Runs the driver, and so the program, inside this namespace. */
  network?: PrivateNetwork
}

export interface Driven {
  session: Session
  /** The launched program (the driver's child running `binary`), while it lives. */
  programPid(): number | undefined
  /** Ends the program with every process it started, and the driver. */
  stop(): Promise<void>
}

function runs(pid: number, binary: string): boolean {
  try {
    return readlinkSync(`/proc/${pid}/exe`) === binary
  } catch {
    return false
  }
}

export async function startDriver({ binary, args = [], env, network }: DriverOptions): Promise<Driven> {
  const port = await deadPort()
  const [file, ...driverArgs] = [...(network?.enter ?? []), DRIVER, `--port=${port}`]
  const route = network ? await network.reach(port) : { port, stop: async () => {} }
  const driver = spawn(file, driverArgs, { env, stdio: ['ignore', 'pipe', 'pipe'] })
  let log = ''
  const keep = (chunk: Buffer) => {
    log += chunk.toString()
  }
  driver.stdout!.on('data', keep)
  driver.stderr!.on('data', keep)
  let spawnError: Error | undefined
  driver.once('error', (error) => {
    spawnError = error
  })
  const base = `http://127.0.0.1:${route.port}`
  const stop = async () => {
    // The program's helpers outlive it once reparented, so the whole tree is taken first.
    await stopPids(descendants(driver.pid!))
    await stopChild(driver)
    await route.stop()
  }
  try {
    await waitFor(
      async () => {
        if (spawnError) throw spawnError
        if (await exited(driver, 0)) throw new Error('WebKitWebDriver exited')
        return (
          (await fetch(`${base}/status`)
            .then((r) => r.ok)
            .catch(() => false)) || undefined
        )
      },
      'WebKitWebDriver',
      START_WAIT_MS,
    )
    const created = await request<{ sessionId: string }>('POST', `${base}/session`, {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } } },
    })
    const resolved = realpathSync(binary)
    return {
      session: new Session(base, created.sessionId),
      programPid: () => descendants(driver.pid!).find((pid) => runs(pid, resolved)),
      stop,
    }
  } catch (error) {
    await stop()
    throw new Error(`${(error as Error).message}\n${log}`)
  }
}
