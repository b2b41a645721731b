import { describe, expect, it, vi } from 'vitest'
import { createFakePageApi, fakePageApi as fake, linkFakePageApis, type FakeAnswer } from './fake_page_api'
import { memberTreeOf, PAGE_API_MEMBERS, type ShellEvent } from './page_api'

async function settled(promise: Promise<unknown>): Promise<{ value: unknown } | { error: unknown }> {
  return promise.then(
    (value) => ({ value }),
    (error: unknown) => ({ error }),
  )
}

describe('fake page API', () => {
  it('has exactly the declared members, less the absent ones', () => {
    expect(memberTreeOf(fake().api)).toEqual(PAGE_API_MEMBERS)
    const { http: _http, opener: _opener, ...rest } = PAGE_API_MEMBERS
    expect(memberTreeOf(fake({ absent: ['http', 'opener'] }).api)).toEqual(rest)
  })

  it('carries the label in both places', () => {
    const { api } = fake({ label: 'notify' })
    expect([api.label, api.window.label]).toEqual(['notify', 'notify'])
    expect(fake().api.label).toBe('main')
  })

  it.each<{ name: string; answer: FakeAnswer | undefined; outcome: { value: unknown } | { error: unknown } }>([
    { name: 'a value', answer: { value: 'http://127.0.0.1:1' }, outcome: { value: 'http://127.0.0.1:1' } },
    { name: 'a rejection text', answer: { reject: 'denied' }, outcome: { error: 'denied' } },
    { name: 'nothing given', answer: undefined, outcome: { value: null } },
  ])('answers a command and a member with $name', async ({ answer, outcome }) => {
    const { api } = fake({
      commands: answer ? { web_url: answer } : {},
      members: answer ? { 'opener.openUrl': answer } : {},
    })
    expect(await settled(api.core.invoke('web_url', {}))).toEqual(outcome)
    expect(await settled(api.opener.openUrl('https://example.org/'))).toEqual(outcome)
  })

  it('records every call in order, and tells the recorder too', async () => {
    const record = vi.fn()
    const { api, calls } = fake({}, record)
    await api.core.invoke('set_tray_badge', { count: 2 })
    await api.http.fetch('http://127.0.0.1:1/api/health', { method: 'GET', connectTimeout: 2500 })
    await api.window.show()
    const expected = [
      { member: 'core.invoke', args: ['set_tray_badge', { count: 2 }] },
      { member: 'http.fetch', args: ['http://127.0.0.1:1/api/health', { method: 'GET', connectTimeout: 2500 }] },
      { member: 'window.show', args: [] },
    ]
    expect(calls).toEqual(expected)
    expect(record.mock.calls.map(([call]) => call)).toEqual(expected)
  })

  it('holds a call until the test settles it, oldest first', async () => {
    const { api, settle } = fake({ members: { 'http.fetch': 'hold' } })
    const first = settled(api.http.fetch('http://127.0.0.1:1/a'))
    const second = settled(api.http.fetch('http://127.0.0.1:1/b'))
    settle('http.fetch', { reject: 'cancelled' })
    settle('http.fetch', { value: { status: 200 } })
    expect(await first).toEqual({ error: 'cancelled' })
    expect(await second).toEqual({ value: { status: 200 } })
    expect(() => settle('http.fetch', { value: null })).toThrow('no held call of http.fetch')
  })

  it('delivers events to the listeners of that name until they stop', async () => {
    const { api, deliver } = fake()
    const heard: ShellEvent[] = []
    const heardOnce: ShellEvent[] = []
    const stop = await api.event.listen('app://notif-nav', (event) => heard.push(event))
    await api.event.once('app://notif-nav', (event) => heardOnce.push(event))
    await api.event.listen('app://win-focus', () => heard.push({ event: 'wrong', payload: null }))

    deliver('app://notif-nav', '/friends')
    deliver('app://notif-nav', '/team')
    await stop()
    deliver('app://notif-nav', '/trade')

    expect(heard).toEqual([
      { event: 'app://notif-nav', payload: '/friends' },
      { event: 'app://notif-nav', payload: '/team' },
    ])
    expect(heardOnce).toEqual([{ event: 'app://notif-nav', payload: '/friends' }])
  })

  it('works from its source text alone, as a browser page receives it', async () => {
    const rebuilt = new Function(`return (${createFakePageApi.toString()})`)() as typeof createFakePageApi
    const { api, calls } = rebuilt({ commands: { web_url: { value: 'http://x' } } }, PAGE_API_MEMBERS)
    expect(memberTreeOf(api)).toEqual(PAGE_API_MEMBERS)
    expect(await api.core.invoke('web_url')).toBe('http://x')
    expect(calls).toEqual([{ member: 'core.invoke', args: ['web_url'] }])
  })

  it('passes emits between linked windows, stamped with the emitting window', async () => {
    const [main, chat, notify] = ['main', 'chat', 'notify'].map((label) => fake({ label }))
    linkFakePageApis(main, chat, notify)
    const heard: [string, ShellEvent][] = []
    for (const window of [main, chat, notify]) await window.api.event.listen('chat-api', (event) => heard.push([window.api.label, event]))

    const sent = [chat.api.event.emitTo('main', 'chat-api', { id: '1' }), notify.api.event.emit('chat-api', { id: '2' })]
    // As from the shell: after the emitting call has returned.
    expect(heard).toEqual([])
    expect(await Promise.all(sent)).toEqual([null, null])

    expect(heard).toEqual([
      ['main', { event: 'chat-api', payload: { id: '1' }, source: 'chat' }],
      ['main', { event: 'chat-api', payload: { id: '2' }, source: 'notify' }],
      ['chat', { event: 'chat-api', payload: { id: '2' }, source: 'notify' }],
      ['notify', { event: 'chat-api', payload: { id: '2' }, source: 'notify' }],
    ])
  })
})
