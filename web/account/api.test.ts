import type { Window as TestWindow } from 'happy-dom'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { fakePageApi, type FakeAnswer, type FakePageApi } from '../shell/bridge/fake_page_api'
import { PAGE_API_GLOBAL } from '../shell/bridge/page_api'
// Loaded once before any case, so that no case's time goes on its first transform;
// each case then loads its own fresh copy.
import './api'

const SERVICE = 'http://127.0.0.1:5173'
const STORED_PAGE = 'app://localhost/team'

interface Setup {
  /** The page's address. */
  url: string
  /** Inside the shell, the version it reports (a text, or a rejection) and the service origin it was configured with. */
  shell?: { version: FakeAnswer; configured?: string }
  /** What the page's fetch and the shell's HTTP facility answer. */
  answer?: () => Response
  /** The page's fetch fails as a refused connection does. */
  unreachable?: boolean
}

// The client reads the page API object and the page's address when it loads: each case
// loads a fresh copy into the page it describes.
async function loadClient({ url, shell, answer = () => new Response('{}'), unreachable = false }: Setup) {
  vi.resetModules()
  const page = window as unknown as TestWindow
  page.happyDOM.setURL(url)
  const respond = async () => {
    if (unreachable) throw new TypeError('Failed to fetch')
    return answer()
  }
  const pageFetch = vi.fn<(input: string, init: RequestInit) => Promise<Response>>(respond)
  vi.stubGlobal('fetch', pageFetch)
  let fake: FakePageApi | undefined
  if (shell) {
    fake = fakePageApi({ members: { 'app.getVersion': shell.version }, serviceOrigin: shell.configured })
    fake.api.http.fetch = vi.fn(respond)
    Reflect.set(window, PAGE_API_GLOBAL, fake.api)
  }
  setActivePinia(createPinia())
  const { useHealthStore } = await import('./health')
  const client = {
    ...(await import('./transport')),
    ...(await import('./api')),
    ...(await import('./api_error')),
    ...(await import('./session')),
    health: useHealthStore(),
  }
  return { client, pageFetch, shellFetch: fake?.api.http.fetch as typeof pageFetch | undefined }
}

function sentHeader(init: RequestInit | undefined, name: string): string | undefined {
  return new Headers(init?.headers).get(name) ?? undefined
}

afterEach(() => {
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
})

describe('where a request goes and what it carries', () => {
  const version = { value: '1.0.2' }
  const unreadable: FakeAnswer = { reject: 'no version' }
  it.each([
    { page: 'plain browser', url: `${SERVICE}/team`, shell: undefined, to: 'page', address: '/api/x', app: undefined, client: undefined },
    { page: 'thin shell', url: `${SERVICE}/team`, shell: { version }, to: 'page', address: '/api/x', app: '1.0.2', client: '1.0.2' },
    {
      page: 'thin shell by https',
      url: 'https://corvel.example/',
      shell: { version },
      to: 'page',
      address: '/api/x',
      app: '1.0.2',
      client: '1.0.2',
    },
    { page: 'stored page', url: STORED_PAGE, shell: { version }, to: 'shell', address: `${SERVICE}/api/x`, app: '1.0.2', client: '1.0.2' },
    {
      page: 'stored page, no version',
      url: STORED_PAGE,
      shell: { version: unreadable },
      to: 'shell',
      address: `${SERVICE}/api/x`,
      app: '1',
      client: undefined,
    },
  ])('$page', async ({ url, shell, to, address, app, client: clientVersion }) => {
    const { client, pageFetch, shellFetch } = await loadClient({ url, shell })
    await client.initApi(`${SERVICE}/`)
    await client.api.get('/api/x')

    const used = to === 'page' ? pageFetch : shellFetch
    const other = to === 'page' ? shellFetch : pageFetch
    expect(used?.mock.calls.map(([input]) => String(input))).toEqual([address])
    expect(other?.mock.calls ?? []).toEqual([])
    const init = used?.mock.calls[0]?.[1]
    expect(init?.credentials).toBe(to === 'page' ? 'same-origin' : undefined)
    expect(sentHeader(init, 'x-corvel-app')).toBe(app)
    expect(sentHeader(init, 'x-client-version')).toBe(clientVersion)
    expect(sentHeader(init, 'content-type')).toBe('application/json')
    expect(sentHeader(init, 'x-requested-with')).toBe('fetch')
  })

  it('lets the caller override the JSON headers and the credentials', async () => {
    const { client, pageFetch } = await loadClient({ url: `${SERVICE}/` })
    await client.apiRequest('/api/x', { headers: { 'Content-Type': 'text/plain' }, credentials: 'omit' })
    const init = pageFetch.mock.calls[0]?.[1]
    expect(init?.credentials).toBe('omit')
    expect(sentHeader(init, 'content-type')).toBe('text/plain')
  })

  it.each([
    { given: 'https://h/', base: 'https://h' },
    { given: 'https://h///', base: 'https://h' },
    { given: 'http://10.0.0.2:8080', base: 'http://10.0.0.2:8080' },
  ])('setApiBase($given) keeps $base', async ({ given, base }) => {
    const { client } = await loadClient({ url: STORED_PAGE, shell: { version: { value: '' } } })
    client.setApiBase(given)
    expect(client.apiBase()).toBe(base)
  })

  // The user's saved address, else the shell's configured service, else the built-in one.
  it.each([
    { stored: 'https://mine.example/', configured: '', base: 'https://mine.example' },
    { stored: 'javascript:alert(1)', configured: '', base: 'https://corvel.example' },
    { stored: 'file:///etc/passwd', configured: '', base: 'https://corvel.example' },
    { stored: 'ftp://mine.example', configured: '', base: 'https://corvel.example' },
    { stored: 'mine.example', configured: '', base: 'https://corvel.example' },
    { stored: '', configured: '', base: 'https://corvel.example' },
    { stored: '', configured: 'http://127.0.0.1:5394', base: 'http://127.0.0.1:5394' },
    { stored: 'javascript:alert(1)', configured: 'http://127.0.0.1:5394/', base: 'http://127.0.0.1:5394' },
    { stored: 'https://mine.example', configured: 'http://127.0.0.1:5394', base: 'https://mine.example' },
    { stored: '', configured: 'javascript:alert(1)', base: 'https://corvel.example' },
    { stored: '', configured: 'svc.example', base: 'https://corvel.example' },
  ])('initApi with the stored address "$stored" and the configured "$configured" uses $base', async ({ stored, configured, base }) => {
    const { client } = await loadClient({ url: STORED_PAGE, shell: { version: { value: '' }, configured } })
    await client.initApi(stored)
    expect(client.apiBase()).toBe(base)
    expect(client.siteOrigin()).toBe('https://corvel.example')
  })

  // Links for other players name the service: never the stored pages' own origin.
  it.each([
    { case: 'a browser on the service', url: `${SERVICE}/team`, shell: undefined, stored: '', origin: SERVICE },
    { case: 'the thin shell on the service', url: `${SERVICE}/team`, shell: { version: { value: '' } }, stored: '', origin: SERVICE },
    {
      case: 'stored pages, a chosen service',
      url: STORED_PAGE,
      shell: { version: { value: '' } },
      stored: 'https://mine.example/',
      origin: 'https://mine.example',
    },
    {
      case: 'stored pages, the built-in service',
      url: STORED_PAGE,
      shell: { version: { value: '' } },
      stored: '',
      origin: 'https://corvel.example',
    },
  ])('serviceOrigin: $case', async ({ url, shell, stored, origin }) => {
    const { client } = await loadClient({ url, shell })
    await client.initApi(stored)
    expect(client.serviceOrigin()).toBe(origin)
  })

  it.each([
    { method: 'del', body: undefined, sent: undefined },
    { method: 'del', body: { targetId: 7 }, sent: '{"targetId":7}' },
    { method: 'post', body: undefined, sent: undefined },
    { method: 'put', body: { a: 'b' }, sent: '{"a":"b"}' },
  ] as const)('$method with body $sent', async ({ method, body, sent }) => {
    const { client, pageFetch } = await loadClient({ url: `${SERVICE}/` })
    await client.api[method]('/api/x', body)
    const init = pageFetch.mock.calls[0]?.[1]
    expect(init?.method).toBe({ del: 'DELETE', post: 'POST', put: 'PUT' }[method])
    expect(init?.body).toBe(sent)
  })
})

describe('answers and failures', () => {
  const json = (status: number, body: unknown) => () =>
    new Response(JSON.stringify(body), { status, headers: { 'content-type': 'application/json' } })
  it.each([
    { case: '500 with error text', answer: json(500, { error: 'x' }), message: 'x', status: 500, payload: { error: 'x' } },
    {
      case: '404 with error text',
      answer: json(404, { error: '没有这个房间' }),
      message: '没有这个房间',
      status: 404,
      payload: { error: '没有这个房间' },
    },
    {
      case: '404 HTML',
      answer: () => new Response('<h1>Not Found</h1>', { status: 404 }),
      message: '请求失败（404）',
      status: 404,
      payload: null,
    },
    {
      case: '409 with empty error',
      answer: json(409, { error: '', code: 'TAKEN' }),
      message: '请求失败（409）',
      status: 409,
      payload: { error: '', code: 'TAKEN' },
    },
  ])('$case', async ({ answer, message, status, payload }) => {
    const { client } = await loadClient({ url: `${SERVICE}/`, answer })
    client.health.up = false
    const error = await client.api.get('/api/x').catch((e: unknown) => e)
    expect(error).toBeInstanceOf(client.ApiError)
    expect(error).toMatchObject({ message, status, payload })
    expect(client.health.up).toBe(true)
  })

  it('an unreachable service gives status 0 and marks it down', async () => {
    const { client } = await loadClient({ url: `${SERVICE}/`, unreachable: true })
    const error = await client.api.get('/api/x').catch((e: unknown) => e)
    expect(error).toMatchObject({ message: '无法连接服务器', status: 0, payload: { code: 'SERVER_UNREACHABLE' } })
    expect(client.normalizeError(error).code).toBe('SERVER_UNREACHABLE')
    expect(client.health.up).toBe(false)
  })

  it.each([
    { case: '204', answer: () => new Response(null, { status: 204 }), value: null },
    { case: '200 not JSON', answer: () => new Response('ok'), value: null },
    { case: '200 JSON', answer: json(200, { user: { id: 1 } }), value: { user: { id: 1 } } },
  ])('$case resolves to $value', async ({ answer, value }) => {
    const { client } = await loadClient({ url: `${SERVICE}/`, answer })
    await expect(client.api.post('/api/x')).resolves.toEqual(value)
  })

  it.each([
    { thrown: { status: 403, payload: { code: 'BANNED' }, message: '已封禁' }, normal: { status: 403, code: 'BANNED', message: '已封禁' } },
    { thrown: { code: 'E1', message: '' }, normal: { status: 0, code: 'E1', message: '请求失败' } },
    { thrown: new Error('boom'), normal: { status: 0, code: '', message: 'boom' } },
    { thrown: 'text', normal: { status: 0, code: '', message: '请求失败' } },
    { thrown: null, normal: { status: 0, code: '', message: '请求失败' } },
  ])('normalizeError($thrown)', async ({ thrown, normal }) => {
    const { client } = await loadClient({ url: `${SERVICE}/` })
    expect(client.normalizeError(thrown)).toMatchObject(normal)
  })
})

describe('a 401', () => {
  it.each([
    { case: 'guest GET', session: false, method: 'GET', path: '/me', navigates: false },
    { case: 'guest POST', session: false, method: 'POST', path: '/team/ABC123?tab=chat', navigates: true },
    { case: 'guest lower-case post', session: false, method: 'post', path: '/market', navigates: true },
    { case: 'held session GET', session: true, method: 'GET', path: '/me', navigates: true },
    { case: 'held session on the sign-in page', session: true, method: 'POST', path: '/login?next=%2F', navigates: false },
  ])('$case', async ({ session, method, path, navigates }) => {
    const { client } = await loadClient({ url: `${SERVICE}${path}`, answer: () => new Response('{"error":"请先登录"}', { status: 401 }) })
    const pushed: unknown[] = []
    client.useLoginRouter({ push: (to) => pushed.push(to) })
    const ended = vi.fn()
    client.onSessionEnded(ended)
    client.markSessionActive(session)

    await expect(client.apiRequest('/api/x', { method })).rejects.toMatchObject({ status: 401, message: '请先登录' })
    expect(pushed).toEqual(navigates ? [{ name: 'login', query: { next: path } }] : [])
    expect(ended).toHaveBeenCalledTimes(session ? 1 : 0)
    expect(client.hasSession()).toBe(false)
  })

  it.each([
    { case: 'no router', router: undefined },
    {
      case: 'router without the route',
      router: {
        push: () => {
          throw new Error('No match')
        },
      },
    },
    { case: 'router failing', router: { push: () => Promise.reject(new Error('broken')) } },
  ])('with $case: a full navigation to the sign-in page', async ({ router }) => {
    const { client } = await loadClient({ url: `${SERVICE}/team/ABC123?x=1`, answer: () => new Response('', { status: 401 }) })
    const assign = vi.spyOn(window.location, 'assign').mockImplementation(() => undefined)
    client.useLoginRouter(router)
    await expect(client.api.post('/api/x')).rejects.toMatchObject({ status: 401, message: '请求失败（401）' })
    await vi.waitFor(() => expect(assign).toHaveBeenCalledWith('/login?next=%2Fteam%2FABC123%3Fx%3D1'))
  })
})

describe('the health probe', () => {
  it.each([
    { case: '2xx', answer: () => new Response('ok'), unreachable: false, up: true },
    { case: '503', answer: () => new Response('down', { status: 503 }), unreachable: false, up: false },
    { case: 'no answer', answer: undefined, unreachable: true, up: false },
  ])('$case: up $up', async ({ answer, unreachable, up }) => {
    const { client, pageFetch } = await loadClient({ url: `${SERVICE}/`, answer, unreachable })
    await expect(client.health.check()).resolves.toBe(up)
    expect(client.health).toMatchObject({ up, checking: false })
    expect(pageFetch.mock.calls.map(([input]) => input)).toEqual(['/healthz'])
  })

  it('sends one probe while one runs; the second call answers the old state at once', async () => {
    let finish: (answer: Response) => void = () => undefined
    const { client, pageFetch } = await loadClient({ url: `${SERVICE}/` })
    pageFetch.mockImplementationOnce(() => new Promise<Response>((resolve) => (finish = resolve)))
    client.health.up = false
    const first = client.health.check()
    await expect(client.health.check()).resolves.toBe(false)
    expect(client.health.checking).toBe(true)
    finish(new Response('ok'))
    await expect(first).resolves.toBe(true)
    expect(pageFetch).toHaveBeenCalledTimes(1)
  })
})
