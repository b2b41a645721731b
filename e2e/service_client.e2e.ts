// The service client inside a stored page of the real shell: its requests leave through the
// shell's HTTP facility with the session cookie the shell keeps, and its event streams
// deliver each frame as the service sends it. The service side is a small stand-in on the
// origin the shell is started with: it sets a session cookie, echoes what a request
// carried, and sends event frames when the test says.
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http'
import type { AddressInfo } from 'node:net'
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest'
import { clientBundle } from './support/page_bundle'
import { inPage as inPageOf } from './support/page_calls'
import { APP_PAGE } from './support/shell'
import { useStage } from './support/stage'

const SESSION = 'sid=session-1'
const CLIENT = '__clientUnderTest'

interface Stream {
  cookie: string | undefined
  app: string | undefined
  send(frame: string): void
  closed: Promise<void>
}

let server: Server
let origin: string
const streams: Stream[] = []

function echo(req: IncomingMessage, res: ServerResponse) {
  res.writeHead(200, { 'content-type': 'application/json' })
  res.end(
    JSON.stringify({
      cookie: req.headers.cookie ?? null,
      app: req.headers['x-corvel-app'] ?? null,
      version: req.headers['x-client-version'] ?? null,
      requestedWith: req.headers['x-requested-with'] ?? null,
    }),
  )
}

function openStream(req: IncomingMessage, res: ServerResponse) {
  res.writeHead(200, { 'content-type': 'text/event-stream', 'cache-control': 'no-store' })
  res.flushHeaders()
  streams.push({
    cookie: req.headers.cookie,
    app: req.headers['x-corvel-app'] as string | undefined,
    send: (frame) => res.write(frame),
    closed: new Promise((resolve) => res.on('close', resolve)),
  })
}

const routes: Record<string, (req: IncomingMessage, res: ServerResponse) => void> = {
  'POST /api/auth/login': (_req, res) => {
    res.writeHead(200, { 'content-type': 'application/json', 'set-cookie': `${SESSION}; Path=/; HttpOnly; SameSite=Lax` })
    res.end('{"user":{"id":1}}')
  },
  'GET /api/auth/me': echo,
  'GET /api/me/events': openStream,
}

beforeAll(async () => {
  server = createServer((req, res) => {
    req.resume()
    const route = routes[`${req.method} ${req.url}`]
    if (route) route(req, res)
    else res.writeHead(404, { 'content-type': 'text/html' }).end('<h1>no</h1>')
  })
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve))
  origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`
})

afterAll(() => {
  server?.closeAllConnections()
  server?.close()
})

const stage = useStage({ shell: { mode: 'embed', env: () => ({ CV_WEB_URL: `${origin}/` }), page: APP_PAGE } })

function inPage<T>(body: string, ...args: unknown[]) {
  return inPageOf<T>(stage.session, body, ...args)
}

beforeAll(async () => {
  const installed = await inPage(`${await clientBundle(CLIENT)}\nreturn true`)
  expect(installed).toEqual({ value: true })
})

const client = `const client = window.${CLIENT}`

describe('the service client in a stored page', () => {
  it('sends through the shell with the client headers and the session cookie the shell keeps', async () => {
    const answer = await inPage(
      `${client}
       await client.initApi(args[0])
       const login = await client.api.post('/api/auth/login', { email: 'a@b.c', password: 'pw' })
       const me = await client.api.get('/api/auth/me')
       return { login, me, version: client.appVersion(), pageCookies: document.cookie }`,
      origin,
    )
    expect(answer).toHaveProperty('value')
    const { login, me, version, pageCookies } = (answer as { value: Record<string, unknown> }).value
    expect(version).toMatch(/^\d+\.\d+\.\d+$/)
    expect(login).toEqual({ user: { id: 1 } })
    expect(me).toEqual({ cookie: SESSION, app: version, version, requestedWith: 'fetch' })
    expect(pageCookies).not.toContain('session-1')
  })

  it('an error answer becomes an ApiError with the status', async () => {
    const answer = await inPage(
      `${client}
       try { await client.api.get('/api/missing') } catch (e) { return [e.name, e.status, e.message, e.payload] }`,
    )
    expect(answer).toEqual({ value: ['ApiError', 404, '请求失败（404）', null] })
  })

  it('an event stream delivers frames one by one, and closing it ends the request', async () => {
    const opened = await inPage(
      `${client}
       window.__frames = []
       window.__stream = await client.openEventStream('/api/me/events')
       window.__stream.onmessage = (event) => window.__frames.push(event.data)
       return true`,
    )
    expect(opened).toEqual({ value: true })
    const frames = () => inPage<string[]>('return window.__frames')
    await vi.waitFor(() => expect(streams).toHaveLength(1), { timeout: 20_000, interval: 50 })
    const [stream] = streams
    expect([stream.cookie, stream.app]).toEqual([SESSION, '1'])

    stream.send('data: first\n\n')
    await vi.waitFor(async () => expect(await frames()).toEqual({ value: ['first'] }), { timeout: 20_000, interval: 50 })
    stream.send('event: ping\ndata: -\n\ndata: sec')
    stream.send('ond\n\n')
    await vi.waitFor(async () => expect(await frames()).toEqual({ value: ['first', 'second'] }), { timeout: 20_000, interval: 50 })

    await inPage('window.__stream.close(); return true')
    await stream.closed
  })
})
