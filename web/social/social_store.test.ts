import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it } from 'vitest'
import { BELL_ITEMS_KEPT, useSocialStore } from './social_store'
import { friendOf, snapshotOf } from './social_test_support'

beforeEach(() => setActivePinia(createPinia()))

describe('the bell', () => {
  it('keeps the newest 20 of 25 notification frames and counts all 25', () => {
    const store = useSocialStore()
    for (let i = 1; i <= 25; i++) store.onNotificationFrame({ id: i, title: `t${i}` })
    expect(store.unread).toBe(25)
    expect(store.notifyItems).toHaveLength(BELL_ITEMS_KEPT)
    expect(store.notifyItems.map((item) => item.id).slice(0, 2)).toEqual(['25', '24'])
    expect(store.notifyItems.at(-1)?.id).toBe('6')
  })

  it.each([
    ['no id: counted, not listed', { title: 'x' }, 0],
    ['an empty id: counted, not listed', { id: '', title: 'x' }, 0],
    ['an id: listed', { id: 'n1' }, 1],
  ])('%s', (_, frame, listed) => {
    const store = useSocialStore()
    store.onNotificationFrame(frame)
    expect(store.unread).toBe(1)
    expect(store.notifyItems).toHaveLength(listed)
  })

  it('fills what a frame leaves out', () => {
    const store = useSocialStore()
    store.onNotificationFrame({ id: 'n1' })
    expect(store.notifyItems[0]).toMatchObject({ kind: 'general', title: '', body: '', link: '', is_read: false })
    expect(Number.isNaN(Date.parse(store.notifyItems[0].created_at))).toBe(false)
  })
})

describe('preferences', () => {
  it.each([
    [{}, 'world', true],
    [{ world: false }, 'world', false],
    [{ world: false }, 'trade', true],
    [{ trade: false }, 'trade_watch', false],
    [{ friend: false }, 'room_knock', false],
    [{ room: false }, 'some_new_kind', false],
    [{ room: false }, '', false],
    [{ moderation: false }, 'appeal_result', false],
    [{ announce: true }, 'announce', true],
  ])('prefs %j let %s through: %s', (prefs, kind, on) => {
    const store = useSocialStore()
    store.prefs = prefs
    expect(store.prefOn(kind)).toBe(on)
  })

  it.each([
    ['world', '', true],
    ['world', 'baro', false],
    ['trade', '', false],
  ])('subscribed(%s, %j) is %s', (kind, target, expected) => {
    const store = useSocialStore()
    store.subs = [
      { kind: 'world', target: '', enabled: true, lead_min: null, notify_at_min: null },
      { kind: 'world', target: 'baro', enabled: false, lead_min: null, notify_at_min: null },
    ]
    expect(store.subscribed(kind, target)).toBe(expected)
  })
})

describe('presence', () => {
  const friendAfter = (frame: Record<string, unknown>, fields = {}) => {
    const store = useSocialStore()
    store.friends = snapshotOf([friendOf('7', { online: true, lfg: true, lfgNote: '后纪 A5', signature: '旧', ...fields })])
    store.onFriendPresence(frame)
    return store.friends.friends[0]
  }

  it.each([
    [
      { userId: '7', ingame: true },
      { ingame: true, online: true, lfg: true, lfgNote: '后纪 A5' },
    ],
    [{ userId: 7, online: false }, { online: false }],
    [
      { userId: '7', lfg: false },
      { lfg: false, lfgNote: '' },
    ],
    [
      { userId: '7', lfg: true },
      { lfg: true, lfgNote: '后纪 A5' },
    ],
    [{ userId: '7', away: true }, { away: true }],
    [{ userId: '7', signature: '新签名' }, { signature: '新签名' }],
    [{ userId: '7', signature: 5 }, { signature: '旧' }],
    [{ userId: '8', online: false }, { online: true }],
  ])('friend_presence %j leaves %j', (frame, expected) => {
    expect(friendAfter(frame)).toMatchObject(expected)
  })

  it('friend_online makes the friend online and back', () => {
    const store = useSocialStore()
    store.friends = snapshotOf([friendOf('7', { away: true })])
    store.onFriendOnline({ userId: '7' })
    expect(store.friendPresence(7)).toMatchObject({ online: true, away: false })
  })

  it('a reset keeps the subscription time and the panel request', () => {
    const store = useSocialStore()
    store.onNotificationFrame({ id: 'x' })
    store.friends = snapshotOf([friendOf('1')])
    store.prefs = { world: false }
    store.prefsLoaded = true
    store.subDefaultAt = 600
    store.bellOpen = true
    store.reset()
    expect(store.$state).toMatchObject({ unread: 0, notifyItems: [], prefs: {}, prefsLoaded: false, subs: [], friends: null })
    expect(store.subDefaultAt).toBe(600)
    expect(store.bellOpen).toBe(true)
  })
})
