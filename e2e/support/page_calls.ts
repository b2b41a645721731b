// Code run inside a page of the real shell through the driver, settling as plain data: the
// page API object is in scope as `shell` and the test's values as `args`.
import type { Session } from './webdriver'

export type Settled<T = unknown> = { value: T } | { error: string }

// One wrapper for every call: an async body whose result or thrown text comes back as data,
// so a test compares what a page would see instead of catching driver errors.
const IN_PAGE = (body: string) => `
  const done = arguments[arguments.length - 1]
  const args = Array.from(arguments).slice(0, -1)
  const shell = window.__SHELL__
  if (!shell) return done({ error: 'no page API object' })
  ;(async () => { ${body} })().then(
    (value) => done({ value }),
    (e) => done({ error: String(e && e.message !== undefined ? e.message : e) }),
  )`

/** Runs `body`, the body of an async function, in the session's current window. */
export function inPage<T = unknown>(session: Session, body: string, ...args: unknown[]): Promise<Settled<T>> {
  return session.executeAsyncScript(IN_PAGE(body), ...args)
}

/** Calls a shell command through the page API and reports how it settled. */
export function invoke<T = unknown>(session: Session, command: string, args: Record<string, unknown> = {}): Promise<Settled<T>> {
  return inPage(session, 'return shell.core.invoke(args[0], args[1])', command, args)
}

/** The answer of a call expected to succeed; a rejection fails the test with its text. */
export async function answer<T = unknown>(session: Session, command: string, args?: Record<string, unknown>): Promise<T> {
  const settled = await invoke<T>(session, command, args)
  if ('error' in settled) throw new Error(`${command} was rejected: ${settled.error}`)
  return settled.value
}

/** The label the shell gave the window of the session's current page, if it has the page API. */
export function windowLabel(session: Session): Promise<string | null> {
  return session.executeScript('return window.__SHELL__?.label ?? null')
}

/** Makes the shell's window of that label the session's current one. */
export async function switchToWindow(session: Session, label: string): Promise<void> {
  for (const handle of await session.windowHandles()) {
    await session.switchToWindow(handle)
    if ((await windowLabel(session)) === label) return
  }
  throw new Error(`no window labelled ${label}`)
}
