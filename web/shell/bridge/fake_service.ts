// The service as page tests meet it: a table of "METHOD /path" answers standing in for the
// page's fetch. Every call is recorded; a path not in the table answers 404 as the service
// does, so a mistyped path fails its test instead of passing on a friendly default.

import NOT_FOUND from '../../../tests/wire/not_found.json'

export interface ServiceCall {
  method: string
  path: string
  /** The query as sent, with its "?", or "". */
  query: string
  /** A JSON body decoded, raw bytes as the blob sent. */
  body: unknown
  headers: Headers
}

export interface ServiceReply {
  status: number
  body?: unknown
}

/** A reply, a request the service never answers, or a reply made from the call (when the test says). */
export type ServiceAnswer = ServiceReply | 'hold' | ((call: ServiceCall) => ServiceReply | 'hold' | Promise<ServiceReply>)

export const reply = (body: unknown, status = 200): ServiceReply => ({ status, body })

function bodyOf(init: RequestInit): unknown {
  if (init.body instanceof Blob) return init.body
  if (typeof init.body !== 'string') return undefined
  try {
    return JSON.parse(init.body) as unknown
  } catch {
    return init.body
  }
}

/** Keys name a path without its query, or with its exact query when that matters. */
export function fakeService(routes: Record<string, ServiceAnswer> = {}) {
  const calls: ServiceCall[] = []
  const table: Record<string, ServiceAnswer> = { ...routes }

  async function fetch(input: RequestInfo | URL, init: RequestInit = {}): Promise<Response> {
    const url = new URL(input instanceof Request ? input.url : String(input), 'http://service.invalid')
    const call: ServiceCall = {
      method: (init.method ?? 'GET').toUpperCase(),
      path: url.pathname,
      query: url.search,
      body: bodyOf(init),
      headers: new Headers(init.headers),
    }
    calls.push(call)
    const answer = table[`${call.method} ${call.path}${call.query}`] ?? table[`${call.method} ${call.path}`]
    const settled = await (typeof answer === 'function' ? answer(call) : (answer ?? reply(NOT_FOUND, 404)))
    if (settled === 'hold') return new Promise<Response>(() => undefined)
    const text = settled.body === undefined ? '' : JSON.stringify(settled.body)
    return new Response(text, { status: settled.status, headers: { 'content-type': 'application/json' } })
  }

  return {
    fetch,
    calls,
    routes: table,
    /** The calls to one path, whatever their query. */
    callsTo: (method: string, path: string) => calls.filter((call) => call.method === method && call.path === path),
    /** "METHOD /path?query" of every call, in order. */
    sent: () => calls.map((call) => `${call.method} ${call.path}${call.query}`),
  }
}

export type FakeService = ReturnType<typeof fakeService>

/** The service's event streams as page tests meet them: each source made is kept for the test to drive. */
export class FakeEventSource {
  static made: FakeEventSource[] = []
  readyState = 0
  onerror: ((event: Event) => void) | null = null
  onmessage = null
  onopen: ((event: Event) => void) | null = null
  private listeners = new Map<string, ((event: MessageEvent) => void)[]>()

  constructor(readonly url: string) {
    FakeEventSource.made.push(this)
  }

  /** The last source made for that path (any query), or undefined. */
  static to(path: string): FakeEventSource | undefined {
    return FakeEventSource.made.filter((source) => new URL(source.url, 'http://service.invalid').pathname === path).at(-1)
  }

  addEventListener(name: string, listener: (event: MessageEvent) => void): void {
    this.listeners.set(name, [...(this.listeners.get(name) ?? []), listener])
  }

  removeEventListener(): void {}

  close(): void {
    this.readyState = 2
  }

  /** The connection stands (again). */
  open(): void {
    this.readyState = 1
    this.onopen?.(new Event('open'))
  }

  /** A frame as the service sends it; a closed source delivers nothing. */
  frame(name: string, data: unknown): void {
    if (this.readyState === 2) return
    const text = typeof data === 'string' ? data : JSON.stringify(data)
    for (const listener of this.listeners.get(name) ?? []) listener(new MessageEvent(name, { data: text }))
  }

  /** A dropped connection: the source reconnects by itself, or (for good) stays closed. */
  fail(forGood = false): void {
    this.readyState = forGood ? 2 : 0
    this.onerror?.(new Event('error'))
  }
}
