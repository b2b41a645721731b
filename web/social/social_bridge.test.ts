import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { RETRY_FIRST_MS } from '../shell/bridge/stream_link'
import { FakeEventSource, reply } from '../shell/bridge/fake_service'
import { friendOf, loadSocialPage, ME, settle, snapshotOf, type SocialPageOptions } from './social_test_support'
// Loaded once before any case, so that no case's time goes on its first transform.
import './social_bridge'

const SNAPSHOT = snapshotOf([friendOf('7', { unread: 2 })], { incoming: [{ friendshipId: 'f-9', name: '小九' }] })

async function bridgeOn(options: SocialPageOptions = {}) {
  const page = await loadSocialPage({ snapshot: SNAPSHOT, ...options })
  const { startSocialBridge } = await import('./social_bridge')
  startSocialBridge()
  await settle()
  return page
}

const LISTS = ['GET /api/team/notifications', 'GET /api/me/notification-prefs', 'GET /api/me/subscriptions', 'GET /api/friends']

beforeEach(() => {
  vi.spyOn(console, 'debug').mockImplementation(() => undefined)
})

afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
})

describe('the per-user stream', () => {
  it('opens for the signed-in user and loads the four lists', async () => {
    const page = await bridgeOn()
    page.signIn()
    await settle()
    expect(FakeEventSource.made.map((source) => source.url)).toEqual(['/api/me/events'])
    expect(page.service.sent()).toEqual(LISTS)
    expect(page.store.friends?.friends[0].userId).toBe('7')
    expect(page.emitted('chat-auth')).toEqual([{ id: '' }, { id: ME.id }])
    expect(page.broadcast('chat-auth')).toEqual([])
  })

  it('a frame on the stream reaches the store', async () => {
    const page = await bridgeOn()
    page.signIn()
    await settle()
    page.userStream()?.frame('notification', { id: 'n1', title: '成交', kind: 'trade' })
    page.userStream()?.frame('friend_request', 'not json')
    await settle()
    expect(page.store.unread).toBe(1)
    expect(page.service.callsTo('GET', '/api/friends')).toHaveLength(2)
    expect(page.emitted('chat-friends-dirty')).toEqual([true])
  })

  it('signing out closes the stream, resets the store and sends the badge 0', async () => {
    const page = await bridgeOn()
    page.signIn()
    await settle()
    expect(page.badges()).toEqual([0, 1])
    const stream = page.userStream()
    page.auth.user = null
    await settle()
    expect(stream?.readyState).toBe(2)
    expect([page.store.unread, page.store.friends]).toEqual([0, null])
    expect(page.badges()).toEqual([0, 1, 0])
  })

  it('another user gets a new stream; a late answer for the first is dropped', async () => {
    let answerFirst: (value: unknown) => void = () => undefined
    const page = await bridgeOn({
      answers: { 'GET /api/friends': () => new Promise((resolve) => (answerFirst = () => resolve(reply(SNAPSHOT)))) },
    })
    page.signIn()
    await settle()
    page.service.routes['GET /api/friends'] = reply(snapshotOf())
    page.signIn({ ...ME, id: '2' })
    await settle()
    answerFirst(undefined)
    await settle()
    expect(FakeEventSource.made.map((source) => source.readyState)).toEqual([2, 0])
    expect(page.store.friends?.friends).toEqual([])
  })

  it('after a drop the stream comes back with the back-off and the lists are read again', async () => {
    const page = await bridgeOn()
    vi.useFakeTimers()
    page.signIn()
    await vi.advanceTimersByTimeAsync(0)
    page.userStream()?.open()
    page.userStream()?.fail(true)
    await vi.advanceTimersByTimeAsync(RETRY_FIRST_MS)
    expect(FakeEventSource.made).toHaveLength(2)
    expect(page.service.callsTo('GET', '/api/friends')).toHaveLength(1)
    page.userStream()?.open()
    await vi.advanceTimersByTimeAsync(0)
    expect(page.service.callsTo('GET', '/api/friends')).toHaveLength(2)
    expect(page.service.callsTo('GET', '/api/team/notifications')).toHaveLength(2)
  })

  it('a stream that reconnects by itself also reads the lists again, once', async () => {
    const page = await bridgeOn()
    page.signIn()
    await settle()
    const stream = page.userStream()
    stream?.open()
    stream?.fail()
    stream?.fail()
    stream?.open()
    stream?.open()
    await settle()
    expect(page.service.callsTo('GET', '/api/friends')).toHaveLength(2)
  })
})

describe('through the notification gate', () => {
  it('two frames of one notification make one pop-up and count twice', async () => {
    const page = await bridgeOn()
    page.signIn()
    await settle()
    page.userStream()?.frame('notification', { id: 'n1', title: '成交', kind: 'trade', link: '/trade?item=ash' })
    page.userStream()?.frame('notification', { id: 'n1', title: '成交', kind: 'trade', link: '/trade?item=ash' })
    await settle()
    expect(page.notifications()).toEqual([{ title: '成交', body: '', kind: 'trade', link: '/trade?item=ash' }])
    expect(page.store.unread).toBe(2)
  })

  it('a switched-off category makes no pop-up', async () => {
    const page = await bridgeOn({ answers: { 'GET /api/me/notification-prefs': reply({ prefs: { world: false } }) } })
    page.signIn()
    await settle()
    page.userStream()?.frame('notification', { id: 'n1', title: '仲裁', kind: 'world' })
    page.userStream()?.frame('notification', { id: 'n2', title: '成交', kind: 'trade' })
    await settle()
    expect(page.notifications().map((card) => card.title)).toEqual(['成交'])
  })
})

describe('the tray badge and the chat window', () => {
  it('counts unread notifications and incoming requests, sent at start too', async () => {
    const page = await bridgeOn({ answers: { 'GET /api/team/notifications': reply({ unread: 4, items: [] }) } })
    page.signIn()
    await settle()
    page.store.onNotificationFrame({ id: 'n1' })
    await settle()
    expect(page.badges()).toEqual([0, 5, 6])
  })

  it("a message seen in the chat window clears that friend's unread count", async () => {
    const page = await bridgeOn()
    page.signIn()
    await settle()
    page.pageApi?.deliver('chat-msg-seen', { from: '7' }, 'chat')
    expect(page.store.friendPresence('7')?.unread).toBe(0)
  })

  it.each([['notify'], [undefined]])('ignores a seen report that comes from %s instead of the chat window', async (source) => {
    const page = await bridgeOn()
    page.signIn()
    await settle()
    const before = page.store.friendPresence('7')?.unread
    page.pageApi?.deliver('chat-msg-seen', { from: '7' }, source)
    expect(before).toBeGreaterThan(0)
    expect(page.store.friendPresence('7')?.unread).toBe(before)
  })

  it('outside the shell nothing is sent to it', async () => {
    const page = await bridgeOn({ shell: false })
    page.signIn()
    await settle()
    expect(FakeEventSource.made).toHaveLength(1)
    expect(page.store.friends).not.toBeNull()
  })
})
