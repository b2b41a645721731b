import type { Window as TestWindow } from 'happy-dom'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { fakePageApi } from './fake_page_api'
import { PAGE_API_GLOBAL } from './page_api'
// Loaded once before any case, so that no case's time goes on its first transform;
// each case then loads its own fresh copy.
import './event_stream'

const FRAMES = 'data: one\n\nevent: ping\ndata: {}\n\ndata: two\n\n'

function pageAt(url: string) {
  const page = window as unknown as TestWindow
  page.happyDOM.setURL(url)
}

async function loadStreams(url: string, inShell: boolean) {
  vi.resetModules()
  pageAt(url)
  const fake = fakePageApi()
  const shellFetch = vi.fn(
    async (_input: RequestInfo | URL, _init?: RequestInit) => new Response(FRAMES, { headers: { 'content-type': 'text/event-stream' } }),
  )
  fake.api.http.fetch = shellFetch
  if (inShell) Reflect.set(window, PAGE_API_GLOBAL, fake.api)
  const browserStream = vi.fn()
  vi.stubGlobal('EventSource', browserStream)
  return { ...(await import('./event_stream')), shellFetch, browserStream }
}

afterEach(() => {
  vi.unstubAllGlobals()
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
})

describe('openEventStream', () => {
  it.each([
    { case: 'plain browser', url: 'http://127.0.0.1:5173/', inShell: false },
    { case: 'thin shell', url: 'http://127.0.0.1:5173/team', inShell: true },
  ])('$case: the browser event source on the path', async ({ url, inShell }) => {
    const streams = await loadStreams(url, inShell)
    await streams.openEventStream('/api/me/events')
    expect(streams.browserStream).toHaveBeenCalledWith('/api/me/events')
    expect(streams.shellFetch).not.toHaveBeenCalled()
  })

  it('stored page: frames arrive one by one through the shell, marked as the application', async () => {
    const streams = await loadStreams('app://localhost/', true)
    const stream = await streams.openEventStream('/api/me/events')
    const messages: string[] = []
    await new Promise<void>((done) => {
      stream.onmessage = (event) => {
        messages.push(event.data)
        if (messages.length === 2) done()
      }
    })
    stream.close()
    expect(messages).toEqual(['one', 'two'])
    const [address, init] = streams.shellFetch.mock.calls[0] ?? []
    expect(String(address)).toBe('https://corvel.example/api/me/events')
    expect(new Headers(init?.headers).get('x-corvel-app')).toBe('1')
    expect(new Headers(init?.headers).get('accept')).toBe('text/event-stream')
  })

  it('a shell without the HTTP facility fails to the caller', async () => {
    vi.resetModules()
    pageAt('app://localhost/')
    Reflect.set(window, PAGE_API_GLOBAL, fakePageApi({ absent: ['http'] }).api)
    const { openEventStream } = await import('./event_stream')
    await expect(openEventStream('/api/me/events')).rejects.toBe('no http plug-in')
  })
})
