// Pages calling the shell through the real command channel: the grant check sees the
// calling window and the sending frame's origin, arguments are decoded strictly, raw
// bytes arrive as an ArrayBuffer, and native events reach page listeners unchanged.
import { execFile } from 'node:child_process'
import { promisify } from 'node:util'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { startDisplay, type Display } from './support/display'
import { invoke, pageLoaded } from './support/page_probes'
import { waitFor } from './support/processes'
import { startService, type RunningService } from './support/service'
import { MAIN_TITLE, startShell, type RunningShell } from './support/shell'
import type { Session } from './support/webdriver'
import { shownWindow } from './support/x11'

const APP_PAGE = 'app://localhost/'
const run = promisify(execFile)

let display: Display
let service: RunningService
let shell: RunningShell
let session: Session

beforeAll(async () => {
  display = await startDisplay()
  // Its origin is a loopback port other than the development one: not in any grant.
  service = await startService()
  shell = await startShell({ display, mode: 'embed', env: { CV_WEB_URL: service.origin } })
  session = shell.session
  await pageLoaded(session, APP_PAGE)
})

afterAll(async () => {
  await shell?.stop()
  await service?.stop()
  await display?.stop()
})

describe('on the stored origin', () => {
  it.each([
    ['web_url', {}, { value: '' }],
    ['WF_QUIT', {}, { error: 'Command WF_QUIT not allowed by ACL' }],
    ['snip_submit', { x: 0, y: 0, w: 1, h: 1 }, { error: 'Command snip_submit not allowed by ACL' }],
    ['window_state.save', {}, { error: 'Command window_state.save not allowed by ACL' }],
    // Granted, but this shell has no menus: the name is unknown past the grant check.
    ['menu.create', {}, { error: 'command menu.create not found' }],
    ['set_tray_badge', { count: -1 }, { error: 'invalid args `count` for command `set_tray_badge`: ' }],
    ['set_tray_badge', {}, { error: 'command set_tray_badge missing required key count' }],
    ['chat_set_topmost', { on: 1 }, { error: 'invalid args `on` for command `chat_set_topmost`: ' }],
    // Answered from a worker thread, as its body waits for the user.
    ['snip_region', {}, { error: 'the screen snip is not available in this build' }],
  ])('%s %j', async (command, args, expected) => {
    const settled = await invoke(session, command, args)
    if ('value' in expected) {
      expect(settled).toEqual({ value: service.origin })
    } else {
      expect(settled).toHaveProperty('error')
      expect((settled as { error: string }).error.startsWith(expected.error)).toBe(true)
    }
  })

  it('answers window queries about the main window as its template made it', async () => {
    const ask = async (command: string) => ((await invoke(session, command)) as { value: unknown }).value
    expect(await ask('window.inner_size')).toEqual({ width: 1280, height: 820 })
    expect(await ask('window.is_decorated')).toBe(false)
    expect(await ask('window.is_visible')).toBe(true)
    expect(await ask('window.title')).toBe('青梧工坊')
    expect(await ask('window.theme')).toBe('dark')
    expect(await ask('window.list')).toEqual(['main'])
    expect(await ask('window.current_monitor')).toMatchObject({ size: { width: 1920, height: 1080 }, scaleFactor: 1 })
    expect(await ask('app.version')).toBe('1.0.2')
  })

  it('rejects raw bytes sent to a command that takes arguments', async () => {
    const error = await session.executeAsyncScript<string>(`
      const done = arguments[0]
      window.__SHELL__.core.invoke('set_tray_badge', new Uint8Array([1, 2])).then(() => done('resolved'), done)`)
    expect(error).toBe('invalid args for command `set_tray_badge`: expected a JSON object')
  })

  it('answers raw bytes as an ArrayBuffer, zero bytes included', async () => {
    const chunks = await session.executeAsyncScript<{ kind: string; size: number }[]>(
      `
      const [url, done] = arguments
      const invoke = window.__SHELL__.core.invoke
      ;(async () => {
        const rid = await invoke('http.fetch', { url, method: 'GET', headers: [], body: null, connectTimeout: null })
        await invoke('http.send', { rid })
        const seen = []
        for (;;) {
          const chunk = await invoke('http.read_body', { rid })
          seen.push({ kind: Object.prototype.toString.call(chunk), size: chunk.byteLength })
          if (chunk.byteLength === 0) break
        }
        done(seen)
      })().catch((e) => done([{ kind: String(e), size: -1 }]))`,
      `${service.origin}/api/health`,
    )
    expect(chunks.length).toBeGreaterThanOrEqual(2)
    for (const chunk of chunks) expect(chunk.kind).toBe('[object ArrayBuffer]')
    expect(chunks.at(-1)?.size).toBe(0)
  })

  it('ends the requests of a document when the window shows a new one', async () => {
    const rid = await session.executeAsyncScript<number>(
      `
      const [url, done] = arguments
      const invoke = window.__SHELL__.core.invoke
      invoke('http.fetch', { url, method: 'GET', headers: [], body: null, connectTimeout: null })
        .then(async (rid) => (await invoke('http.send', { rid }), done(rid)))`,
      `${service.origin}/api/health`,
    )
    await session.executeScript('location.reload()')
    await waitFor(
      async () => (await session.executeScript<string>('return document.readyState')) === 'complete' || undefined,
      'the reload',
    )
    expect(await invoke(session, 'http.read_body', { rid })).toEqual({ error: `unknown request ${rid}` })
  })

  it('refuses a call stamped by a frame inside the page', async () => {
    const error = await session.executeAsyncScript<string>(`
      const done = arguments[0]
      const frame = document.createElement('iframe')
      frame.srcdoc = '<p>inner</p>'
      frame.onload = () => {
        const inner = frame.contentDocument
        inner.addEventListener('cv-shell-answer', (e) => done(e.detail.ok ? 'allowed' : e.detail.error))
        inner.dispatchEvent(new CustomEvent('cv-shell-call', { detail: JSON.stringify({ id: 1, cmd: 'web_url', args: {} }) }))
        setTimeout(() => done(frame.contentWindow.__SHELL__ ? 'page API in a frame' : 'no answer'), 3000)
      }
      document.body.append(frame)`)
    expect(error).toBe('Command web_url not allowed by ACL')
  })

  it('delivers a page emit back through the shell with the exact payload', async () => {
    const payload = { text: '青梧 "quoted" </script>', list: [1, 2.5, null, true], nested: { a: {} } }
    const received = await session.executeAsyncScript(
      `
      const [payload, done] = arguments
      const shell = window.__SHELL__
      shell.event.listen('e2e-echo', (e) => done(e.payload)).then(() => shell.event.emitTo('main', 'e2e-echo', payload))`,
      payload,
    )
    expect(received).toEqual(payload)
  })

  it('tells the page when the main window gains the focus', async () => {
    await session.executeAsyncScript(`
      const done = arguments[0]
      window.__focusEvents = []
      window.__SHELL__.event.listen('app://win-focus', (e) => window.__focusEvents.push(e.payload)).then(() => done())`)
    const window = await waitFor(() => shownWindow(display, MAIN_TITLE, shell.pid), 'the main window')
    await run('xdotool', ['windowminimize', '--sync', window], { env: display.env })
    await run('xdotool', ['windowactivate', '--sync', window], { env: display.env })
    const events = await waitFor(async () => {
      const seen = await session.executeScript<unknown[]>('return window.__focusEvents')
      return seen.length > 0 ? seen : undefined
    }, 'a focus event')
    expect(events[0]).toBe(true)
  })
})

describe('on an origin without a grant', () => {
  it('has the page API but every command is refused', async () => {
    await session.navigate(`${service.origin}/`)
    await pageLoaded(session, `${service.origin}/`)
    expect(await session.executeScript('return window.__SHELL__?.label')).toBe('main')
    expect(await invoke(session, 'web_url')).toEqual({ error: 'Command web_url not allowed by ACL' })
    expect(await invoke(session, 'event.listen', { event: 'x' })).toEqual({
      error: 'Command event.listen not allowed by ACL',
    })
  })
})
