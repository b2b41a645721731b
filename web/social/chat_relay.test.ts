import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { fakePageApi, linkFakePageApis, type FakePageApi } from '../shell/bridge/fake_page_api'
import { reply } from '../shell/bridge/fake_service'
import { shellEvents } from '../shell/bridge/events'
import { loadSocialPage, ME, snapshotOf } from './social_test_support'
import type { ChatRpc } from './chat_rpc'

const FID = '00000000-0000-4000-8000-000000000007'

// The main window's page serving the relay (when asked to) and the chat window's request side,
// linked through the shell's event relay; the service behind the main page is the fake one.
async function relay({ serve = true, answers = {} } = {}) {
  const page = await loadSocialPage({ shell: false, answers: { 'GET /api/friends': reply(snapshotOf()), ...answers } })
  page.signIn()
  const main = fakePageApi({ label: 'main' })
  const chat = fakePageApi({ label: 'chat' })
  const notify = fakePageApi({ label: 'notify' })
  linkFakePageApis(main, chat, notify)
  const { serveChatApi, serviceForChat } = await import('./chat_relay')
  const { createChatRpc } = await import('./chat_rpc')
  const rpc = createChatRpc(shellEvents(chat.api.event))
  if (serve)
    await serveChatApi(
      shellEvents(main.api.event),
      serviceForChat(() => ({ id: ME.id, name: ME.username })),
    )
  await settle()
  return { ...page, main, chat, notify, rpc }
}

const requests = (fake: FakePageApi) =>
  fake.calls.filter((call) => call.member === 'event.emitTo' && call.args[1] === 'chat-api').map((call) => call.args[2] as { id: string })
const answers = (fake: FakePageApi) =>
  fake.calls.filter((call) => call.member === 'event.emitTo' && call.args[1] === 'chat-api-res').map((call) => call.args[2])

async function outcome(promise: Promise<unknown>): Promise<{ value: unknown } | { error: string }> {
  return promise.then(
    (value) => ({ value }),
    (error: Error) => ({ error: error.message }),
  )
}

// Runs the fake clock forward while the relay's promises settle.
async function advance(ms: number) {
  await vi.advanceTimersByTimeAsync(ms)
}
const settle = () => advance(0)

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] })
})

afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('the chat window asking through the main page', () => {
  it('answers a request with what the service said, to the chat window only', async () => {
    const { rpc, main, service } = await relay()
    const me = await rpc.call('me')
    const friends = await rpc.call<{ friends: unknown[] }>('friends')
    expect(me).toEqual({ id: ME.id, name: ME.username })
    expect(friends.friends).toEqual([])
    expect(service.sent()).toEqual(['GET /api/friends'])
    expect(main.calls.filter((call) => call.member === 'event.emit')).toEqual([])
  })

  it('sends a write that gets no answer once, and fails it with 请求超时', async () => {
    const { rpc, chat } = await relay({ serve: false })
    const sent = outcome(rpc.call('chatSend', FID, '你好'))
    await advance(3000 + 8000 + 3000 + 8000)
    expect(await sent).toEqual({ error: '请求超时' })
    expect(requests(chat)).toHaveLength(1)
  })

  it('sends a read that gets no answer twice, with two ids, then fails it', async () => {
    const { rpc, chat } = await relay({ serve: false })
    const read = outcome(rpc.call('friends'))
    await advance(3000 + 8000 + 3000 + 8000)
    expect(await read).toEqual({ error: '请求超时' })
    const [first, second] = requests(chat)
    expect(requests(chat)).toHaveLength(2)
    expect(first.id).not.toBe(second.id)
    expect(first.id).toMatch(/^[0-9a-z]+-[0-9a-z]{1,6}$/)
  })

  it.each([
    { err: '', message: '请求失败' },
    { err: '已经是好友', message: '已经是好友' },
  ])('fails an answer that is not ok with "$message", and does not send it again', async ({ err, message }) => {
    const { rpc, chat, main } = await relay({ serve: false })
    await main.api.event.listen('chat-api', ({ payload }) => {
      void main.api.event.emitTo('chat', 'chat-api-res', { id: (payload as { id: string }).id, ok: false, err })
    })
    void main.api.event.emitTo('chat', 'chat-api-ready', true)
    await settle()
    expect(await outcome(rpc.call('friends'))).toEqual({ error: message })
    expect(requests(chat)).toHaveLength(1)
  })

  it('ignores an answer that comes after its time-out', async () => {
    const { rpc, chat, main } = await relay({ serve: false })
    void main.api.event.emitTo('chat', 'chat-api-ready', true)
    await settle()
    const read = outcome(rpc.call('friends'))
    await advance(8000)
    const [late] = requests(chat)
    void main.api.event.emitTo('chat', 'chat-api-res', { id: late.id, ok: true, data: 'late' })
    await advance(3000)
    const [, retry] = requests(chat)
    void main.api.event.emitTo('chat', 'chat-api-res', { id: retry.id, ok: true, data: 'retry' })
    await settle()
    expect(await read).toEqual({ value: 'retry' })
  })

  it('does not wait for readiness when the main page said so before the first request', async () => {
    const { rpc } = await relay()
    const started = Date.now()
    await rpc.call('me')
    expect(Date.now() - started).toBe(0)
  })

  it('counts any answer as readiness, so a window opened after the signal waits only once', async () => {
    const { main, chat } = await relay()
    const { createChatRpc } = await import('./chat_rpc')
    const late: ChatRpc = createChatRpc(shellEvents(chat.api.event))
    const first = late.call('me')
    await advance(3000)
    await first
    const started = Date.now()
    await late.call('me')
    expect(Date.now() - started).toBe(0)
    expect(main.calls.filter((call) => call.args[1] === 'chat-api-ready')).toHaveLength(1)
  })

  it.each([
    { group: null, sent: null },
    { group: 5, sent: '5' },
    { group: 'g-2', sent: 'g-2' },
  ])('moves a friend to group $group as $sent', async ({ group, sent }) => {
    const { rpc, service } = await relay({ answers: { 'POST /api/friends/groups/member': reply({ ok: true }) } })
    const { chatWindowApi } = await import('./chat_api')
    await chatWindowApi(rpc).groupMove('7', group)
    await rpc.call('groupMove', '7', group)
    expect(service.callsTo('POST', '/api/friends/groups/member').map((call) => call.body)).toEqual([
      { friendId: '7', groupId: sent },
      { friendId: '7', groupId: sent },
    ])
  })

  it('takes no request from a window other than the chat window', async () => {
    const { notify, main, service } = await relay()
    void notify.api.event.emitTo('main', 'chat-api', { id: 'x-1', op: 'chatSend', args: [FID, '冒名'] })
    void notify.api.event.emit('chat-api', { id: 'x-2', op: 'friends', args: [] })
    await settle()
    expect(service.calls).toEqual([])
    expect(answers(main)).toEqual([])
  })

  it.each([
    { op: 'friendWatch', args: [FID, 'yes'], err: 'bad argument 2 of friendWatch: true or false expected' },
    { op: 'chatSend', args: [FID, { body: 'x' }], err: 'bad argument 2 of chatSend: text expected' },
    { op: 'report', args: ['spam'], err: 'bad argument 1 of report: an object expected' },
    { op: 'groupMove', args: ['7', false], err: 'bad argument 2 of groupMove: text or null expected' },
    { op: 'friends', args: 'all', err: 'bad args of friends: a list expected' },
    { op: 'toString', args: [], err: 'unknown op' },
  ])('refuses $op with arguments of the wrong type, sending nothing', async ({ op, args, err }) => {
    const { chat, main, service } = await relay()
    void chat.api.event.emitTo('main', 'chat-api', { id: 'r-1', op, args })
    await settle()
    expect(answers(main)).toEqual([{ id: 'r-1', ok: false, err }])
    expect(service.calls).toEqual([])
  })

  it('passes a service refusal on as the answer', async () => {
    const { rpc } = await relay({
      answers: { 'POST /api/friends/request': reply({ code: 'FRIEND_SELF', error: '不能加自己为好友' }, 400) },
    })
    expect(await outcome(rpc.call('friendRequest', 'me'))).toEqual({ error: '不能加自己为好友' })
  })
})
