// Pages calling the shell through the real command channel: the grant check sees the
// calling window and the sending frame's origin, arguments are decoded strictly, raw
// bytes arrive as an ArrayBuffer, and native events reach page listeners unchanged.
import { execFile } from 'node:child_process'
import { promisify } from 'node:util'
import { describe, expect, it } from 'vitest'
import { answer, inPage, invoke, windowLabel } from './support/page_calls'
import { openNewDocument } from './support/page_probes'
import { waitFor } from './support/processes'
import { APP_PAGE, MAIN_TITLE } from './support/shell'
import { useStage } from './support/stage'
import { shownWindow } from './support/x11'

const run = promisify(execFile)

// The shell is pointed at the service on a loopback port of its own.
const stage = useStage({
  service: true,
  shell: { mode: 'embed', env: ({ service }) => ({ CV_WEB_URL: service.origin }), page: APP_PAGE },
})

describe('on the stored origin', () => {
  it.each([
    ['web_url', {}, { value: () => stage.service.origin }],
    ['WF_QUIT', {}, { error: 'Command WF_QUIT not allowed by ACL' }],
    ['snip_submit', { x: 0, y: 0, w: 1, h: 1 }, { error: 'Command snip_submit not allowed by ACL' }],
    ['window_state.save', {}, { error: 'Command window_state.save not allowed by ACL' }],
    // Granted, but this shell has no menus: the name is unknown past the grant check.
    ['menu.create', {}, { error: 'command menu.create not found' }],
    ['set_tray_badge', { count: -1 }, { error: 'invalid args `count` for command `set_tray_badge`: ' }],
    ['set_tray_badge', {}, { error: 'command set_tray_badge missing required key count' }],
    ['chat_set_topmost', { on: 1 }, { error: 'invalid args `on` for command `chat_set_topmost`: ' }],
  ])('%s %j', async (command, args, expected) => {
    const settled = await invoke(stage.session, command, args)
    if ('value' in expected) {
      expect(settled).toEqual({ value: expected.value() })
    } else {
      expect(settled).toHaveProperty('error')
      expect((settled as { error: string }).error.startsWith(expected.error)).toBe(true)
    }
  })

  it('answers window queries about the main window as its template made it', async () => {
    const ask = (command: string) => answer(stage.session, command)
    expect(await ask('window.inner_size')).toEqual({ width: 1280, height: 820 })
    expect(await ask('window.is_decorated')).toBe(false)
    expect(await ask('window.is_visible')).toBe(true)
    expect(await ask('window.title')).toBe('青梧工坊')
    expect(await ask('window.theme')).toBe('dark')
    expect(await ask('window.list')).toEqual(['main', 'notify', 'chat'])
    expect(await ask('window.current_monitor')).toMatchObject({ size: { width: 1920, height: 1080 }, scaleFactor: 1 })
    expect(await ask('app.version')).toBe('1.0.2')
  })

  it('rejects raw bytes sent to a command that takes arguments', async () => {
    expect(await inPage(stage.session, `return shell.core.invoke('set_tray_badge', new Uint8Array([1, 2]))`)).toEqual({
      error: 'invalid args for command `set_tray_badge`: expected a JSON object',
    })
  })

  it('answers raw bytes as an ArrayBuffer, zero bytes included', async () => {
    const read = await inPage<{ kind: string; size: number }[]>(
      stage.session,
      `const invoke = shell.core.invoke
       const rid = await invoke('http.fetch', { url: args[0], method: 'GET', headers: [], body: null, connectTimeout: null })
       await invoke('http.send', { rid })
       const seen = []
       for (;;) {
         const chunk = await invoke('http.read_body', { rid })
         seen.push({ kind: Object.prototype.toString.call(chunk), size: chunk.byteLength })
         if (chunk.byteLength === 0) return seen
       }`,
      `${stage.service.origin}/api/health`,
    )
    if ('error' in read) throw new Error(read.error)
    const chunks = read.value
    expect(chunks.length).toBeGreaterThanOrEqual(2)
    for (const chunk of chunks) expect(chunk.kind).toBe('[object ArrayBuffer]')
    expect(chunks.at(-1)?.size).toBe(0)
  })

  it('refuses a call stamped by a frame inside the page', async () => {
    const answered = await inPage(
      stage.session,
      `const frame = document.createElement('iframe')
       frame.srcdoc = '<p>inner</p>'
       await new Promise((loaded) => {
         frame.onload = loaded
         document.body.append(frame)
       })
       const inner = frame.contentDocument
       return new Promise((done) => {
         inner.addEventListener('cv-shell-answer', (e) => done(typeof e.detail === 'string' ? 'allowed' : e.detail.error))
         inner.dispatchEvent(new CustomEvent('cv-shell-call', { detail: '1 ' + JSON.stringify({ cmd: 'web_url', args: {} }) }))
         setTimeout(() => done(frame.contentWindow.__SHELL__ ? 'page API in a frame' : 'no answer'), 3000)
       })`,
    )
    expect(answered).toEqual({ value: 'Command web_url not allowed by ACL' })
  })

  it('delivers a page emit back through the shell with the exact payload', async () => {
    const payload = { text: '青梧 "quoted" </script>', list: [1, 2.5, null, true], nested: { a: {} } }
    const received = await inPage(
      stage.session,
      `const heard = new Promise((done) => shell.event.listen('e2e-echo', (e) => done(e.payload)))
       await shell.event.emitTo('main', 'e2e-echo', args[0])
       return heard`,
      payload,
    )
    expect(received).toEqual({ value: payload })
  })

  it('tells the page when the main window gains the focus', async () => {
    await inPage(
      stage.session,
      `window.__focusEvents = []
       await shell.event.listen('app://win-focus', (e) => window.__focusEvents.push(e.payload))`,
    )
    const { display, session } = stage
    const window = await waitFor(() => shownWindow(display, MAIN_TITLE, stage.shell.pid), 'the main window')
    await run('xdotool', ['windowminimize', '--sync', window], { env: display.env })
    await run('xdotool', ['windowactivate', '--sync', window], { env: display.env })
    const events = await waitFor(async () => {
      const seen = await session.executeScript<unknown[]>('return window.__focusEvents')
      return seen.length > 0 ? seen : undefined
    }, 'a focus event')
    expect(events[0]).toBe(true)
  })
})

describe('a document and the next one in the same window', () => {
  const showNewDocument = () => openNewDocument(stage.session, APP_PAGE)

  it('delivers an event only to the document that listened', async () => {
    await stage.session.executeAsyncScript(`
      const done = arguments[0]
      window.__SHELL__.event.listen('e2e-document', () => {}).then(() => done())`)
    await showNewDocument()
    // Every event the bridge hands to this document, listened for or not, in order: the
    // earlier document's listener must bring nothing before this document's own event.
    const delivered = await stage.session.executeAsyncScript(`
      const done = arguments[0]
      const shell = window.__SHELL__
      const seen = []
      document.addEventListener('cv-shell-event', (e) => seen.push(JSON.parse(e.detail)))
      ;(async () => {
        await shell.event.emit('e2e-document', 'for the earlier document')
        await shell.event.listen('e2e-document', (e) => {
          // After the dispatch has reached the recorder too.
          if (e.payload === 'for this document') setTimeout(() => done(seen))
        })
        await shell.event.emit('e2e-document', 'for this document')
      })()`)
    expect(delivered).toEqual([{ name: 'e2e-document', payload: '"for this document"', source: 'main' }])
  })

  it('does not know the requests of the earlier document', async () => {
    const started = await inPage<number>(
      stage.session,
      `const rid = await shell.core.invoke('http.fetch', { url: args[0], method: 'GET', headers: [], body: null, connectTimeout: null })
       await shell.core.invoke('http.send', { rid })
       return rid`,
      `${stage.service.origin}/api/health`,
    )
    if ('error' in started) throw new Error(started.error)
    const rid = started.value
    await showNewDocument()
    expect(await invoke(stage.session, 'http.read_body', { rid })).toEqual({ error: `unknown request ${rid}` })
  })
})

describe('on an origin without a grant', () => {
  it('has the page API but every command is refused', async () => {
    const { session } = stage
    // The same service on another port is not the service the shell was pointed at.
    const other = await stage.startService()
    await openNewDocument(session, `${other.origin}/`)
    expect(await windowLabel(session)).toBe('main')
    expect(await invoke(session, 'web_url')).toEqual({ error: 'Command web_url not allowed by ACL' })
    expect(await invoke(session, 'event.listen', { event: 'x' })).toEqual({
      error: 'Command event.listen not allowed by ACL',
    })
  })
})
