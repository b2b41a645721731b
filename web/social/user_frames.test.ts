import { afterEach, describe, expect, it, vi } from 'vitest'
import SENT_MSG from '../../tests/wire/social_frame_friend_msg.json'
import { friendOf, loadSocialPage, snapshotOf } from './social_test_support'
import { messagePreview, tradeSlugOf } from './user_frames'
// Loaded once before any case, so that no case's time goes on its first transform.
import './social_bridge'

type Gate = [title: string, body: string, key: string, kind: string, test: boolean, link: string]

// The frame handlers over a fresh page, with the gate recorded as called.
async function handlersOn(options: Parameters<typeof loadSocialPage>[0] = {}) {
  const page = await loadSocialPage(options)
  page.store.friends = snapshotOf([friendOf('7', { name: '小七', friendshipId: 'f-7' })])
  const gate: Gate[] = []
  const reloads = { count: 0 }
  const pageEvents: [string, unknown][] = []
  for (const name of ['app://friend-msg', 'app://friend-msg-recall', 'app://friend-typing', 'app://trade-live', 'app://ann-refresh']) {
    window.addEventListener(name, (event) => pageEvents.push([name, (event as CustomEvent).detail]))
  }
  const { userFrameHandlers } = await import('./user_frames')
  const handlers = userFrameHandlers(page.store, {
    reloadFriends: () => reloads.count++,
    notify: (...args) => void gate.push(args as Gate),
  })
  return { ...page, handlers, gate, reloads, pageEvents }
}

afterEach(() => {
  vi.unstubAllGlobals()
})

describe('gate keys', () => {
  it.each<[string, Record<string, unknown>, Gate]>([
    [
      'notification',
      { id: 'n1', title: '成交', kind: 'trade', link: '/trade?item=ash' },
      ['成交', '', 'me:n1', 'trade', false, '/trade?item=ash'],
    ],
    ['notification', { title: '无编号', test: 1 }, ['无编号', '', 'me:无编号', '', true, '']],
    ['notification', { id: 'n2' }, ['青梧工坊', '', 'me:n2', '', false, '']],
    ['friend_online', { userId: '7', name: '小七' }, ['小七 上线了', '', 'fo:7', 'friend_online', false, '/friends']],
    ['friend_online', { userId: '7' }, ['好友 上线了', '', 'fo:7', 'friend_online', false, '/friends']],
    [
      'friend_invite',
      { from: { name: '小七', userId: '7' }, room: 'ABC123' },
      ['小七 邀请你组队', '房间 ABC123', 'fi:7:ABC123', 'friend_invite', false, '/team'],
    ],
    [
      'trade_watch',
      { slug: 'ash_prime' },
      ['关注物品「ash_prime」有新挂单', '', 'tw:ash_prime', 'trade_watch', false, '/trade?item=ash_prime'],
    ],
    ['trade_watch', { slug: 'a&b c' }, ['关注物品「a&b c」有新挂单', '', 'tw:a&b c', 'trade_watch', false, '/trade?item=a%26b%20c']],
    ['announce', {}, ['新公告发布', '站点有更新，点击查看', 'announce', 'announce', false, '/']],
    [
      'friend_msg',
      { id: 'm1', from: '7', fromName: '小七', friendshipId: 'f-7', body: '在吗', at: '2026-12-17T12:00:00.000Z' },
      ['小七 发来消息', '在吗', 'fm:m1:2026-12-17T12:00:00.000Z', 'friend_msg', false, '/friends'],
    ],
    ['friend_msg', { from: '7', friendshipId: 'f-7', body: '在吗' }, ['好友 发来消息', '在吗', 'fm:7:', 'friend_msg', false, '/friends']],
  ])('%s %j passes the gate as %j', async (name, frame, expected) => {
    const page = await handlersOn({ shell: false })
    await page.handlers[name as keyof typeof page.handlers](frame)
    expect(page.gate).toEqual([expected])
  })
})

describe('frame effects', () => {
  it.each([
    ['friend_request', { from: { name: '小八' } }, '小八 请求添加你为好友', 'info'],
    ['friend_request', {}, '', 'info'],
    ['friend_accept', { user: { name: '小八' } }, '小八 通过了你的好友请求', 'success'],
    ['friend_request', null, '', 'info'],
    ['friend_accept', null, '', 'info'],
  ])('%s %j reloads friends and toasts %j', async (name, frame, toast, kind) => {
    const page = await handlersOn()
    await page.handlers[name as 'friend_request'](frame)
    expect(page.reloads.count).toBe(1)
    expect(page.toasts.visible ? [page.toasts.text, page.toasts.kind] : ['', 'info']).toEqual([toast, kind])
  })

  it.each(['friend_online', 'friend_msg', 'notification', 'friend_presence'])('%s whose data did not parse does nothing', async (name) => {
    const page = await handlersOn()
    await page.handlers[name as 'friend_online'](null)
    expect([page.gate, page.store.unread, page.toasts.visible, page.emitted('chat-msg')]).toEqual([[], 0, false, []])
  })

  it.each([
    ['friend', '', false],
    ['trade', '成交', true],
    ['world', '', true],
  ])('a %s notification titled %j toasts: %s', async (kind, title, toasted) => {
    const page = await handlersOn()
    page.handlers.notification({ id: 'n1', kind, title })
    expect(page.toasts.visible).toBe(toasted)
    if (toasted) expect(page.toasts.text).toBe(title || '收到新通知')
  })

  it('a trade notification tells the market which item', async () => {
    const page = await handlersOn()
    page.handlers.notification({ id: 'n1', kind: 'trade', link: '/trade?x=1&item=ash_prime' })
    page.handlers.notification({ id: 'n2', kind: 'trade', link: '/trade' })
    expect(page.pageEvents).toEqual([
      ['app://trade-live', { slug: 'ash_prime' }],
      ['app://trade-live', { slug: '' }],
    ])
  })

  it('a notification counts even when the gate fails', async () => {
    const page = await loadSocialPage()
    const { userFrameHandlers } = await import('./user_frames')
    const handlers = userFrameHandlers(page.store, {
      reloadFriends: () => undefined,
      notify: () => {
        throw new Error('gate down')
      },
    })
    handlers.notification({ id: 'n1', title: '成交' })
    expect([page.store.unread, page.toasts.text]).toEqual([1, '成交'])
  })

  it('presence reaches the chat window; typing and recalls reach the chat window and the page', async () => {
    const page = await handlersOn()
    page.handlers.friend_presence({ userId: '7', away: true })
    page.handlers.friend_typing({ friendshipId: 'f-7', from: '7' })
    page.handlers.friend_msg_recall({ id: 'm1', friendshipId: 'f-7' })
    expect(page.store.friendPresence('7')?.away).toBe(true)
    expect([page.emitted('chat-presence'), page.emitted('chat-typing'), page.emitted('chat-recall')]).toEqual([
      [{ userId: '7', away: true }],
      [{ friendshipId: 'f-7', from: '7' }],
      [{ id: 'm1', friendshipId: 'f-7' }],
    ])
    expect(page.pageEvents.map(([name]) => name)).toEqual(['app://friend-typing', 'app://friend-msg-recall'])
    expect(page.reloads.count).toBe(1)
  })
})

describe('direct messages', () => {
  const frame = { ...SENT_MSG, id: 'm1', from: '7', fromName: '小七', friendshipId: 'f-7', body: '在吗' }

  it.each([
    ['the chat window shows it', { value: true }, 0],
    ['the chat window shows another', { value: false }, 1],
    ['the shell cannot say', { reject: 'no window' }, 1],
  ])('inside the shell, when %s, the friend has %i unread', async (_, answer, unread) => {
    const page = await handlersOn({ commands: { chat_is_open: answer } })
    await page.handlers.friend_msg(frame)
    expect(page.invoked('chat_is_open')).toEqual([{ fid: 'f-7' }])
    expect(page.emitted('chat-msg')).toEqual([frame])
    expect(page.store.friendPresence('7')?.unread).toBe(unread)
    expect([page.gate.length, page.toasts.visible]).toEqual([unread, unread === 1])
    expect(page.pageEvents).toEqual([['app://friend-msg', frame]])
  })

  it('outside the shell counts at once', async () => {
    const page = await handlersOn({ shell: false })
    await page.handlers.friend_msg(frame)
    expect(page.store.friendPresence('7')?.unread).toBe(1)
    expect(page.toasts.text).toBe('小七：在吗')
  })

  it('a long body is cut to 60 characters in the toast and the pop-up', async () => {
    const page = await handlersOn({ shell: false })
    await page.handlers.friend_msg({ ...frame, body: '字'.repeat(100) })
    expect(page.toasts.text).toBe(`小七：${'字'.repeat(60)}`)
    expect(page.gate[0][1]).toBe('字'.repeat(60))
  })
})

describe('small readings', () => {
  it.each([
    ['/trade?item=ash_prime', 'ash_prime'],
    ['/trade?x=1&item=nova_prime_set', 'nova_prime_set'],
    ['/trade?item=Ash', ''],
    ['/trade?xitem=ash', ''],
    ['/trade?item=ash-prime', 'ash'],
    ['/trade', ''],
    ['', ''],
  ])('the market slug of %j is %j', (link, slug) => {
    expect(tradeSlugOf(link)).toBe(slug)
  })

  it.each([
    [undefined, ''],
    ['短', '短'],
    ['😀'.repeat(61), '😀'.repeat(60)],
  ])('the preview of %j is %j', (body, preview) => {
    expect(messagePreview(body)).toBe(preview)
  })
})
