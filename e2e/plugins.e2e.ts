// The shell's plug-ins as a page reaches them through the page API of the real shell: HTTP
// (answers, streamed bodies, cookies, scope), settings store, autostart, opener with its link
// interception, clipboard.
import { readFileSync, realpathSync, statSync } from 'node:fs'
import { createServer, type Server } from 'node:http'
import type { AddressInfo } from 'node:net'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { inPage as inPageOf, invoke } from './support/page_calls'
import { openNewDocument } from './support/page_probes'
import { deadPort } from './support/service'
import { APP_PAGE, shellLog, SHELL_BINARY } from './support/shell'
import { useStage } from './support/stage'
import type { Session } from './support/webdriver'

const LARGE = Array.from({ length: 20000 }, (_, i) => `${i},`).join('')

let server: Server
let origin: string
let session: Session

// The shell's HTTP scope admits the origin it was started with: this loopback server.
function startServer(): Promise<Server> {
  const routes: Record<string, (req: import('node:http').IncomingMessage, res: import('node:http').ServerResponse) => void> = {
    '/echo': (req, res) => {
      let body = ''
      req.on('data', (part) => (body += part))
      req.on('end', () => {
        res.writeHead(201, { 'content-type': 'text/plain', 'x-reply': String(req.headers['x-probe']) })
        res.end(`${req.method} ${body}`)
      })
    },
    '/echo-bytes': (req, res) => {
      res.writeHead(200, { 'content-type': 'application/octet-stream' })
      req.pipe(res)
    },
    // Not UTF-8, and of a stated length.
    '/bytes': (_req, res) => res.end(Buffer.from([0xff, 0x00, 0xfe])),
    '/login': (_req, res) => {
      res.writeHead(200, { 'set-cookie': 'sid=abc; Max-Age=3600; Path=/' })
      res.end('ok')
    },
    '/whoami': (req, res) => res.end(req.headers.cookie ?? ''),
    // Longer than the shell hands over in one part, so it always streams.
    '/large': (_req, res) => res.end(LARGE),
    '/plain': (_req, res) => {
      res.writeHead(200, { 'content-type': 'text/html' })
      res.end('<!doctype html><title>plain</title>')
    },
    '/events': (_req, res) => {
      res.writeHead(200, { 'content-type': 'text/event-stream' })
      let n = 0
      const timer = setInterval(() => {
        res.write(`data: ${n}\n\n`)
        if (++n === 3) {
          clearInterval(timer)
          res.end()
        }
      }, 150)
    },
    // A stream the server holds open, as the service holds a page's event streams.
    '/held': (_req, res) => {
      res.writeHead(200, { 'content-type': 'text/event-stream' })
      res.write(': open\n\n')
    },
  }
  const created = createServer((req, res) => (routes[req.url ?? ''] ?? ((_q, r) => r.writeHead(404).end()))(req, res))
  return new Promise((resolve) => created.listen(0, '127.0.0.1', () => resolve(created)))
}

// Before the stage, so the shell starts with the server's origin and stops before it.
beforeAll(async () => {
  server = await startServer()
  origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`
})

afterAll(() => {
  server?.closeAllConnections()
  server?.close()
})

const stage = useStage({ shell: { mode: 'embed', env: () => ({ CV_WEB_URL: `${origin}/` }), page: APP_PAGE } })

beforeAll(() => {
  session = stage.session
})

function inPage<T>(body: string, ...args: unknown[]) {
  return inPageOf<T>(session, body, ...args)
}

describe('HTTP', () => {
  it('returns status, headers and body of a request', async () => {
    const answer = await inPage(
      `const r = await shell.http.fetch(args[0] + '/echo', { method: 'POST', headers: { 'x-probe': '42' }, body: 'hello 青梧' })
       return [r.status, r.statusText, r.headers.get('x-reply'), r.url, await r.text()]`,
      origin,
    )
    expect(answer).toEqual({ value: [201, 'Created', '42', `${origin}/echo`, 'POST hello 青梧'] })
  })

  it('passes a binary body byte for byte', async () => {
    const answer = await inPage(
      `const sent = new Uint8Array(256).map((_, i) => i)
       const r = await shell.http.fetch(args[0] + '/echo-bytes', { method: 'POST', body: sent })
       return Array.from(new Uint8Array(await r.arrayBuffer()))`,
      origin,
    )
    expect(answer).toEqual({ value: Array.from({ length: 256 }, (_, i) => i) })
  })

  it('never hands the session cookies to the page', async () => {
    const answer = await inPage(
      `const rid = await shell.core.invoke('http.fetch', { url: args[0] + '/login', method: 'GET' })
       const head = await shell.core.invoke('http.send', { rid })
       await shell.core.invoke('http.cancel', { rid })
       return head.headers.map(([name]) => name.toLowerCase())`,
      origin,
    )
    expect(answer).toHaveProperty('value')
    expect((answer as { value: string[] }).value).toContain('date')
    expect((answer as { value: string[] }).value).not.toContain('set-cookie')
  })

  it('refuses a header the page may not set', async () => {
    const answer = await inPage(
      `return shell.core.invoke('http.fetch', { url: args[0] + '/whoami', method: 'GET', headers: [['Cookie', 'sid=forged']] })`,
      origin,
    )
    expect(answer).toEqual({ error: 'invalid args `headers` for command `http.fetch`: header Cookie may not be set by a page' })
  })

  it('streams a server-sent event body chunk by chunk', async () => {
    const answer = await inPage<string[]>(
      `const r = await shell.http.fetch(args[0] + '/events')
       const reader = r.body.getReader()
       const parts = []
       for (;;) {
         const { done, value } = await reader.read()
         if (done) return parts
         parts.push(new TextDecoder().decode(value))
       }`,
      origin,
    )
    expect(answer).toHaveProperty('value')
    const parts = (answer as { value: string[] }).value
    expect(parts.length).toBeGreaterThan(1)
    expect(parts.join('')).toBe('data: 0\n\ndata: 1\n\ndata: 2\n\n')
  })

  it('answers a request while the page holds two streams of the same host open', async () => {
    const answer = await inPage(
      `const held = []
       for (let i = 0; i < 2; i++) {
         const reader = (await shell.http.fetch(args[0] + '/held')).body.getReader()
         await reader.read()
         held.push(reader)
       }
       try {
         const stalled = new Promise((done) => setTimeout(() => done('stalled'), 3000))
         return await Promise.race([shell.http.fetch(args[0] + '/echo', { method: 'POST', body: 'x' }).then((r) => r.text()), stalled])
       } finally {
         for (const reader of held) await reader.cancel()
       }`,
      origin,
    )
    expect(answer).toEqual({ value: 'POST x' })
  })

  // Engine-side readers (text()) do not keep a body's stream alive: the body must still be
  // read to its end while the page churns memory and the collector runs.
  const CHURN = `const churn = setInterval(() => { for (let i = 0; i < 200; i++) new Array(10000).fill({ i }) }, 1)`

  // A small body comes whole with its head; a large one streams: both paths under churn.
  it.each([
    ['/login', 50, 'ok'],
    ['/large', 10, LARGE],
  ])('reads every %s body to its end while the page collects garbage', async (path, count, expected) => {
    const answer = await inPage(
      `${CHURN}
       try {
         const texts = []
         for (let i = 0; i < args[2]; i++) texts.push(await (await shell.http.fetch(args[0] + args[1])).text())
         return texts.filter((text) => text !== args[3]).length
       } finally {
         clearInterval(churn)
       }`,
      origin,
      path,
      count,
      expected,
    )
    expect(answer).toEqual({ value: 0 })
  })

  it('answers a body that has fully arrived with its head when asked to, and then forgets the request', async () => {
    // The loopback server writes this answer in one go, so it is all there with the head.
    const answer = await inPage(
      `const rid = await shell.core.invoke('http.fetch', { url: args[0] + '/login', method: 'GET' })
       const head = await shell.core.invoke('http.send', { rid, withBody: true })
       const after = await shell.core.invoke('http.read_body', { rid }).then(() => 'read', (error) => String(error))
       return [head.text, head.rid ?? 'none', after]`,
      origin,
    )
    expect(answer).toEqual({ value: ['ok', 'none', expect.stringMatching(/^unknown request \d+$/)] })
  })

  // One call sends the request and answers its head: with the whole body (as text when it is
  // UTF-8, else base64), or with the number to read a longer body by.
  it.each([
    ['/login', { text: 'ok' }],
    ['/bytes', { body: btoa('\xff\x00\xfe') }],
    ['/large', { rid: expect.any(Number) }],
  ])('sends %s and answers its head in one call', async (path, expected) => {
    const answer = await inPage<Record<string, unknown>>(
      `const head = await shell.core.invoke('http.fetch', { url: args[0] + args[1], method: 'GET', send: true })
       if (head.rid !== undefined) await shell.core.invoke('http.cancel_body', { rid: head.rid })
       return { status: head.status, text: head.text ?? null, body: head.body ?? null, rid: head.rid ?? null }`,
      origin,
      path,
    )
    expect(answer).toEqual({ value: { status: 200, text: null, body: null, rid: null, ...expected } })
  })

  it.each(['/login', '/events'])('fails the unread %s body of an aborted request', async (path) => {
    const answer = await inPage(
      `const control = new AbortController()
       const r = await shell.http.fetch(args[0] + args[1], { signal: control.signal })
       control.abort()
       return r.text().then(() => 'read', () => 'failed')`,
      origin,
      path,
    )
    expect(answer).toEqual({ value: 'failed' })
  })

  it('keeps cookies in its own jar', async () => {
    const answer = await inPage(
      `await (await shell.http.fetch(args[0] + '/login')).text()
       return (await shell.http.fetch(args[0] + '/whoami')).text()`,
      origin,
    )
    expect(answer).toEqual({ value: 'sid=abc' })
  })

  it('refuses an address outside its scope', async () => {
    const outside = `http://127.0.0.1:${await deadPort()}/`
    const answer = await inPage(`return shell.http.fetch(args[0])`, outside)
    expect(answer).toEqual({ error: `url not allowed on the configured scope: ${outside}` })
  })
})

describe('settings store', () => {
  it('keeps values in its file in the config folder', async () => {
    const answer = await inPage(
      `const store = await shell.store.load('settings.json')
       await store.set('notifyMode', 'off')
       await store.set('tones', { ding: true })
       await store.save()
              const absent = await store.get('absent')
       return [await store.get('notifyMode'), absent === undefined, await store.has('tones'), await store.length()]`,
    )
    expect(answer).toEqual({ value: ['off', true, true, 2] })
    const file = join(stage.shell.env.XDG_CONFIG_HOME, 'com.corvel.lab', 'settings.json')
    expect(JSON.parse(readFileSync(file, 'utf8'))).toEqual({ notifyMode: 'off', tones: { ding: true } })
    expect(statSync(file).mode & 0o777).toBe(0o600)
    for (const path of ['../escape.json', '.window-state.json']) {
      expect(await invoke(session, 'store.load', { path })).toEqual({
        error: `store path must be a plain file name not starting with a dot: ${path}`,
      })
    }
  })
})

describe('log', () => {
  it('writes a page record on one line under the target of the page that wrote it', async () => {
    const forged = '[2026-01-01][00:00:00][corvel_lab][ERROR] forged'
    expect(await inPage(`await shell.log.error('first\\r\\n' + args[0]); return null`, forged)).toEqual({ value: null })
    expect(await invoke(session, 'log.write', { level: 'warn', message: `second\n${forged}`, target: 'corvel_lab' })).toEqual({
      value: null,
    })
    const lines = shellLog(stage.shell)
      .split('\n')
      .filter((line) => line.includes('forged'))
    expect(lines.map((line) => line.replace(/^\[[^\]]*\]\[[^\]]*\]/, ''))).toEqual([
      `[webview:/][ERROR] first\\r\\n${forged}`,
      `[webview:/][WARN] second\\n${forged}`,
    ])
  })
})

describe('autostart', () => {
  it('writes and removes the session autostart entry', async () => {
    const entry = join(stage.shell.env.XDG_CONFIG_HOME, 'autostart', 'com.corvel.lab.desktop')
    expect(await inPage(`await shell.autostart.enable(); return shell.autostart.isEnabled()`)).toEqual({ value: true })
    expect(readFileSync(entry, 'utf8')).toContain(`\nExec="${realpathSync(SHELL_BINARY)}"\n`)
    expect(await inPage(`await shell.autostart.disable(); return shell.autostart.isEnabled()`)).toEqual({ value: false })
  })
})

describe('opener and clipboard', () => {
  it('refuses addresses and paths it must not open', async () => {
    expect(await invoke(session, 'opener.open_url', { url: 'file:///etc/passwd' })).toEqual({
      error: 'Not allowed to open url file:///etc/passwd',
    })
    expect(await invoke(session, 'opener.reveal_item', { path: 'logs' })).toEqual({ error: 'path must be absolute: logs' })
    // Below a file, revealing would open the file itself with its default program.
    expect(await invoke(session, 'opener.reveal_item', { path: '/etc/passwd/x' })).toEqual({
      error: 'not a folder: /etc/passwd',
    })
    expect(await invoke(session, 'opener.open_path', { path: '/tmp' })).toEqual({
      error: 'Command opener.open_path not allowed by ACL',
    })
  })

  it('reads the clipboard text, null when it is empty', async () => {
    expect(await invoke(session, 'clipboard.read_text')).toEqual({ value: null })
    expect(await invoke(session, 'clipboard.write_text', { text: 'x' })).toEqual({
      error: 'Command clipboard.write_text not allowed by ACL',
    })
  })
})

// The application's main page sends every web link to the browser itself at start-up; a
// page of the service origin without that start-up shows what the shell alone takes.
describe('link interception of the shell', () => {
  beforeAll(async () => {
    await openNewDocument(session, `${origin}/plain`)
  })

  it.each([
    { link: { href: 'https://corvel.example/a', target: '_blank' }, keys: {}, taken: true },
    { link: { href: 'http://corvel.example/a', target: '' }, keys: { ctrlKey: true }, taken: true },
    { link: { href: 'mailto:team@corvel.example', target: '' }, keys: { shiftKey: true }, taken: true },
    { link: { href: 'tel:+100', target: '_BLANK' }, keys: {}, taken: true },
    { link: { href: 'https://corvel.example/a', target: '' }, keys: {}, taken: false },
    { link: { href: 'https://corvel.example/a', target: '_blank' }, keys: { altKey: true }, taken: false },
    { link: { href: 'https://corvel.example/a', target: '_blank' }, keys: { metaKey: true }, taken: false },
    { link: { href: 'https://corvel.example/a', target: '_blank' }, keys: { button: 1 }, taken: false },
    { link: { href: 'file:///etc/passwd', target: '_blank' }, keys: {}, taken: false },
    { link: { href: 'app://localhost/other', target: '_blank' }, keys: { ctrlKey: true }, taken: false },
  ])('link $link.href target "$link.target" with $keys: taken $taken', async ({ link, keys, taken }) => {
    // A listener added after the shell's sees whether the shell took the click, then stops
    // the navigation itself so the page stays where it is.
    const answer = await inPage(
      `const a = document.createElement('a')
       a.href = args[0].href
       a.target = args[0].target
       const span = a.appendChild(document.createElement('span'))
       document.body.append(a)
       let taken = null
       const watch = (event) => { taken = event.defaultPrevented; event.preventDefault() }
       window.addEventListener('click', watch)
       span.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, composed: true, ...args[1] }))
       window.removeEventListener('click', watch)
       a.remove()
       return taken`,
      link,
      keys,
    )
    expect(answer).toEqual({ value: taken })
  })

  it('leaves a click the page handled itself alone', async () => {
    const answer = await inPage(
      `const a = document.createElement('a')
       a.href = 'https://corvel.example/'
       a.target = '_blank'
       document.body.append(a)
       a.addEventListener('click', (event) => event.preventDefault())
       let seen = null
       const watch = (event) => { seen = event.defaultPrevented }
       window.addEventListener('click', watch)
       a.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }))
       window.removeEventListener('click', watch)
       a.remove()
       return seen`,
    )
    // Handled by the page: the default stays prevented and nothing else happens.
    expect(answer).toEqual({ value: true })
  })
})
