import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { PAGE_API_GLOBAL } from '../shell/bridge/page_api'
import GONE from '../../tests/wire/team_room_gone.json'
import HEARTBEAT from '../../tests/wire/team_heartbeat.json'
import LEFT from '../../tests/wire/team_leave.json'
import MESSAGES from '../../tests/wire/team_messages.json'
import NOT_MEMBER from '../../tests/wire/team_not_member.json'
import REFUSAL from '../../tests/wire/team_refusal.json'
import { reply, type ServiceReply } from '../shell/bridge/fake_service'
import { FakeEventSource } from '../shell/bridge/fake_service'
import { loadRoomPage, member, settle, stateOf } from './room_test_support'
// Loaded once before any case, so that no case's time goes on its first transform.
import './room_store'

const ROOM = '/api/team/rooms/ABC123'

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-12-17T12:00:00Z') })
  vi.spyOn(console, 'debug').mockImplementation(() => undefined)
})

afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
})

async function entered(answers: Parameters<typeof loadRoomPage>[0] = {}, state = stateOf()) {
  const page = await loadRoomPage(answers)
  page.store.enter(state)
  await settle()
  return page
}

describe('entering and leaving', () => {
  it('a member beats at once and every 45 s and shows the room in the tray', async () => {
    const page = await entered()
    expect(page.requests('POST', `${ROOM}/heartbeat`)).toHaveLength(1)
    expect(page.service.sent()).toContain(`POST ${ROOM}/heartbeat?visible=0&ingame=0`)
    await vi.advanceTimersByTimeAsync(45_000)
    expect(page.requests('POST', `${ROOM}/heartbeat`)).toHaveLength(2)
    expect(page.trayRooms().at(-1)).toEqual({ label: '光辉车 · ABC123', code: 'ABC123' })
    page.store.exit()
    await vi.advanceTimersByTimeAsync(90_000)
    expect(page.requests('POST', `${ROOM}/heartbeat`)).toHaveLength(2)
    expect(page.trayRooms().at(-1)).toEqual({ label: '', code: '' })
    expect(page.stream().readyState).toBe(2)
  })

  it('an observer sends no heartbeat, shows nothing in the tray and is remembered', async () => {
    const page = await entered({}, stateOf({}, [member('2')], { observing: true }))
    expect(page.requests('POST', `${ROOM}/heartbeat`)).toHaveLength(0)
    expect(page.trayRooms().at(-1)).toEqual({ label: '', code: '' })
    expect(sessionStorage.getItem('team:lastObserved')).toBe('ABC123')
  })

  it.each([
    { case: 'no room', state: { members: [] }, expect: { name: '光辉车', observing: false, hidden: ['2'] } },
    { case: 'no observing, no hidden', state: stateOf({ name: '新名' }), expect: { name: '新名', observing: false, hidden: ['2'] } },
    {
      case: 'hidden without own id',
      state: stateOf({}, undefined, { hidden: ['1', '3', ''] }),
      expect: { name: '光辉车', observing: false, hidden: ['3'] },
    },
  ])('applying a state with $case', async ({ state, expect: wanted }) => {
    const page = await entered({}, stateOf({}, undefined, { hidden: ['2'] }))
    page.store.applyRoomState(state)
    expect(page.store.room?.name).toBe(wanted.name)
    expect(page.store.observing).toBe(wanted.observing)
    expect([...page.store.hidden]).toEqual(wanted.hidden)
  })

  it('takes the service clock offset from serverNow', async () => {
    const page = await entered({}, stateOf({}, undefined, { serverNow: '2026-12-17T12:00:05.000Z' }))
    expect(page.store.serverOffset).toBe(5_000)
    expect(page.store.serverNow()).toBe(Date.parse('2026-12-17T12:00:05.000Z'))
  })
})

describe('the stream', () => {
  it('a stream that finishes opening after a newer one was asked for is closed, so frames arrive once', async () => {
    const page = await loadRoomPage()
    page.store.enter(stateOf())
    void page.store.connectEvents()
    await settle()
    const [first, second] = FakeEventSource.made
    expect(FakeEventSource.made).toHaveLength(2)
    expect(first.readyState).toBe(2)
    second.frame('state', stateOf({ roundState: 'running', roundNumber: 1 }, [member('1'), member('2')]))
    first.frame('state', stateOf({ roundState: 'running', roundNumber: 1 }, [member('1'), member('2'), member('3')]))
    expect(page.store.members).toHaveLength(2)
    expect(page.notifications().filter((n) => n.title === '第 1 轮已开始')).toHaveLength(1)
  })

  it('a stream closed for good is opened again after 3 s, then after longer pauses up to 30 s', async () => {
    const page = await entered({ [`GET ${ROOM}`]: { status: 502 } })
    const opened: number[] = []
    for (let failure = 0; failure < 6; failure++) {
      const before = FakeEventSource.made.length
      const at = Date.now()
      page.stream().fail(true)
      while (FakeEventSource.made.length === before) await vi.advanceTimersByTimeAsync(500)
      opened.push(Date.now() - at)
    }
    expect(opened).toEqual([3_000, 6_000, 12_000, 24_000, 30_000, 30_000])
  })

  it('a frame after a reopening starts the pauses from 3 s again', async () => {
    const page = await entered({ [`GET ${ROOM}`]: { status: 502 } })
    page.stream().fail(true)
    await vi.advanceTimersByTimeAsync(3_000)
    page.stream().frame('state', stateOf())
    page.stream().fail(true)
    const before = FakeEventSource.made.length
    await vi.advanceTimersByTimeAsync(3_000)
    expect(FakeEventSource.made.length).toBe(before + 1)
  })

  it.each([
    { case: 'error at t0, again at +5 s, again at +16 s', errors: [0, 5_000, 16_000], reads: 2 },
    { case: 'errors 14.9 s apart', errors: [0, 14_900], reads: 1 },
    { case: 'errors 15 s apart', errors: [0, 15_000], reads: 2 },
  ])('while resyncs fail: $case', async ({ errors, reads }) => {
    const page = await entered({ [`GET ${ROOM}`]: { status: 500, body: { error: '坏了' } } })
    let at = 0
    for (const when of errors) {
      await vi.advanceTimersByTimeAsync(when - at)
      at = when
      page.stream().fail()
      await settle()
    }
    expect(page.requests('GET', ROOM)).toHaveLength(reads)
    expect(page.store.sseDown).toBe(true)
    expect(page.store.inRoom).toBe(true)
    expect(page.toasts.text).toBe('实时连接已断开，正在自动重连…')
  })

  it('a successful resync clears the banner with a toast, and the next error resyncs at once', async () => {
    const page = await entered({ [`GET ${ROOM}`]: { status: 200, body: stateOf({ name: '读到了' }) } })
    page.stream().fail()
    await settle()
    expect(page.store.sseDown).toBe(false)
    expect(page.store.room?.name).toBe('读到了')
    expect(page.toasts.text).toBe('实时同步已恢复')
    page.stream().fail()
    await settle()
    expect(page.requests('GET', ROOM)).toHaveLength(2)
  })

  it.each([403, 404])('a resync answered %i lets the room go', async (status) => {
    const page = await entered({ [`GET ${ROOM}`]: { status } })
    page.stream().fail()
    await settle()
    expect(page.store.inRoom).toBe(false)
    expect(page.store.exitNotice).toBe('房间已关闭或你已不在房间中')
  })

  it.each([
    { case: 'kicked', data: { reason: 'kicked' }, leftFirst: false, notice: '你已被房主移出房间' },
    { case: 'dissolved', data: { reason: 'dissolved' }, leftFirst: false, notice: '房间已关闭' },
    { case: 'no reason', data: {}, leftFirst: false, notice: '房间已关闭' },
    { case: 'after the own leave request', data: { reason: 'left' }, leftFirst: true, notice: '已离开房间' },
  ])('closed frame, $case', async ({ data, leftFirst, notice }) => {
    const page = await entered({ [`POST ${ROOM}/leave`]: 'hold' })
    const stream = page.stream()
    if (leftFirst) page.store.expectExit('已离开房间')
    stream.frame('closed', data)
    expect(page.store.inRoom).toBe(false)
    expect(page.store.exitNotice).toBe(notice)
    expect(page.notifications().at(-1)).toMatchObject({ title: notice, body: '', link: '/team' })
  })

  it('a closed frame that does not parse still ends the room', async () => {
    const page = await entered()
    page.stream().frame('closed', '{oops')
    expect(page.store.exitNotice).toBe('房间已关闭')
  })

  it('frames that do not parse are ignored', async () => {
    const page = await entered()
    page.stream().frame('state', '{oops')
    page.stream().frame('presence', 'null')
    expect(page.store.room?.code).toBe('ABC123')
  })
})

describe('round and member changes', () => {
  it('notifies round starts and ends with the room name, not a return to idle', async () => {
    const page = await entered()
    page.stream().frame('state', stateOf({ roundState: 'running', roundNumber: 3 }))
    page.stream().frame('state', stateOf({ roundState: 'completed', roundNumber: 3 }))
    page.stream().frame('state', stateOf({ roundState: 'idle', roundNumber: 3 }))
    expect(page.notifications().map((n) => [n.title, n.body, n.link])).toEqual([
      ['第 3 轮已开始', '光辉车', '/team/ABC123'],
      ['第 3 轮已结束，查看推荐', '光辉车', '/team/ABC123'],
    ])
  })

  it('joins, leaves and host changes give lines in a custom room and leavers are tracked', async () => {
    const custom = { kind: 'custom', era: '钢铁', maxMembers: 6 }
    const page = await entered({}, stateOf(custom, [member('1'), member('2', { name: '' })]))
    page.stream().frame('state', stateOf({ ...custom, hostUserId: '3' }, [member('1'), member('3', { name: '卡门' })]))
    expect(page.store.chatSys.map((line) => line.body)).toEqual(['卡门 加入了房间', '队友 离开了房间', '房主已转交给 卡门'])
    expect(page.notifications().map((n) => [n.title, n.body, n.link])).toEqual([
      ['卡门 加入了房间', '2/6 人', '/team/ABC123'],
      ['队友 离开了房间', '2/6 人', '/team/ABC123'],
    ])
    expect(page.store.recentLeavers).toEqual([{ userId: '2', name: '队友' }])
    page.stream().frame('state', stateOf(custom, [member('1'), member('3'), member('2')]))
    expect(page.store.recentLeavers).toEqual([])
  })

  it('in a room that is not custom only the notifications remain of a join', async () => {
    const page = await entered()
    page.stream().frame('state', stateOf({}, [member('1'), member('2')]))
    expect(page.store.chatSys).toEqual([])
    expect(page.notifications().map((n) => n.title)).toEqual(['u2 加入了房间'])
  })

  it('entering makes no lines: the first frame compares with the members given to enter', async () => {
    const page = await entered({}, stateOf({ kind: 'custom', era: '钢铁' }, [member('1'), member('2')]))
    expect(page.store.chatSys).toEqual([])
    page.stream().frame('state', stateOf({ kind: 'custom', era: '钢铁' }, [member('1'), member('2')]))
    expect(page.store.chatSys).toEqual([])
  })

  it('recent leavers hold four users at most, newest first, each once', async () => {
    const page = await entered()
    for (const id of ['2', '3', '4', '5', '6', '3']) page.store.trackLeaver(member(id))
    expect(page.store.recentLeavers.map((l) => l.userId)).toEqual(['3', '6', '5', '4'])
  })

  it('mute changes give lines against a baseline taken without lines', async () => {
    const custom = { kind: 'custom', era: '钢铁', chatMutedAll: false }
    const page = await entered({}, stateOf(custom, [member('1'), member('2')]))
    page.stream().frame('state', stateOf(custom, [member('1'), member('2')]))
    page.stream().frame('state', stateOf({ ...custom, chatMutedAll: true }, [member('1'), member('2', { chatMuted: true })]))
    page.stream().frame('state', stateOf(custom, [member('1'), member('2')]))
    expect(page.store.chatSys.map((line) => line.body)).toEqual([
      '房主开启了全员禁言',
      'u2 已被禁言',
      '房主关闭了全员禁言',
      'u2 的禁言已解除',
    ])
  })
})

describe('presence', () => {
  it.each([
    { case: 'reported offline, seen 80 s ago', frame: { userId: '2', online: false }, seenAgo: 80_000, offline: true },
    { case: 'reported offline, seen 10 s ago', frame: { userId: '2', online: false }, seenAgo: 10_000, offline: false },
    { case: 'own id', frame: { userId: '1', online: false }, seenAgo: 80_000, offline: false },
  ])('$case', async ({ frame, seenAgo, offline }) => {
    const seen = new Date(Date.now() - seenAgo).toISOString()
    const page = await entered({}, stateOf({}, [member('1', { lastSeenAt: seen }), member('2', { lastSeenAt: seen })]))
    page.stream().frame('presence', frame)
    expect(page.store.presenceOffline.has(String(frame.userId))).toBe(offline)
  })

  it('a seen frame updates the time but does not clear the offline mark until the next state', async () => {
    const old = new Date(Date.now() - 80_000).toISOString()
    const page = await entered({}, stateOf({}, [member('1'), member('2', { lastSeenAt: old })]))
    page.stream().frame('presence', { userId: '2', online: false, hidden: true })
    const now = new Date().toISOString()
    page.stream().frame('seen', { userId: '2', seenAt: now, ingame: true })
    expect(page.store.memberById('2')).toMatchObject({ lastSeenAt: now, ingame: true })
    expect(page.store.presenceOffline.has('2')).toBe(true)
    page.stream().frame('state', stateOf({}, [member('1'), member('2', { lastSeenAt: now })]))
    expect(page.store.presenceOffline.has('2')).toBe(false)
    expect(page.store.hidden.has('2')).toBe(true)
  })
})

describe('room actions', () => {
  it.each([
    { status: 404, inRoom: false, toast: '' },
    { status: 403, inRoom: false, toast: '' },
    { status: 409, inRoom: true, toast: '轮次已锁定' },
  ])('a slot change answered $status', async ({ status, inRoom, toast }) => {
    const page = await entered({ [`POST ${ROOM}/slot`]: { status, body: { error: '轮次已锁定' } } })
    await page.store.pushSlot({ relic: '古纪 A1' })
    expect(page.store.inRoom).toBe(inRoom)
    expect(page.store.exitNotice).toBe(inRoom ? '' : '房间已关闭或你已不在房间中')
    if (toast) expect(page.toasts.text).toBe(toast)
  })

  // A host acting on a member who has just left, or on what only the host may do, is refused
  // inside a room still held; only a room that is gone on its own read ends it.
  it.each([
    {
      case: 'kick refused 409',
      act: 'kick',
      path: 'kick',
      answer: reply(REFUSAL, 409),
      read: reply(stateOf()),
      inRoom: true,
      toast: REFUSAL.error,
    },
    {
      case: 'kick of one who left, 404 on the member',
      act: 'kick',
      path: 'kick',
      answer: reply(REFUSAL, 404),
      read: reply(stateOf()),
      inRoom: true,
      toast: REFUSAL.error,
    },
    {
      case: 'move refused as host-only',
      act: 'move',
      path: 'move-seat',
      answer: reply({ code: 'ROOM_HOST_ONLY', error: '仅房主可操作' }, 409),
      read: reply(stateOf()),
      inRoom: true,
      toast: '仅房主可操作',
    },
    {
      case: 'role refused as fixed',
      act: 'role',
      path: 'slot-role',
      answer: reply({ code: 'ROOM_ROLE_FIXED', error: '该位置职责已固定' }, 409),
      read: reply(stateOf()),
      inRoom: true,
      toast: '该位置职责已固定',
    },
    {
      case: 'kick in a room that is gone',
      act: 'kick',
      path: 'kick',
      answer: reply(GONE, 404),
      read: reply(GONE, 404),
      inRoom: false,
      toast: '',
    },
    {
      case: 'kick by one no longer a member',
      act: 'kick',
      path: 'kick',
      answer: reply(NOT_MEMBER, 403),
      read: reply(NOT_MEMBER, 403),
      inRoom: false,
      toast: '',
    },
  ])('$case', async ({ act, path, answer, read, inRoom, toast }) => {
    const page = await entered({ [`POST ${ROOM}/${path}`]: answer, [`GET ${ROOM}`]: read }, stateOf({}, [member('1'), member('2')]))
    if (act === 'kick') await page.store.kickMember('2')
    if (act === 'move') await page.store.postSeat('moveSeat', { slot: 1, userId: '2' })
    if (act === 'role') await page.store.postSeat('slotRole', { slot: 1, role: '输出' })
    expect(page.store.inRoom).toBe(inRoom)
    expect(page.toasts.text).toBe(inRoom ? toast : '')
    expect(page.store.exitNotice).toBe(inRoom ? '' : '房间已关闭或你已不在房间中')
    // A held room goes on beating; a gone one is quiet.
    const beats = page.requests('POST', `${ROOM}/heartbeat`).length
    await vi.advanceTimersByTimeAsync(45_000)
    expect(page.requests('POST', `${ROOM}/heartbeat`)).toHaveLength(inRoom ? beats + 1 : beats)
  })

  it('muting everyone answered 404 toasts and keeps the room; settings answered 404 let it go', async () => {
    const page = await entered(
      { [`POST ${ROOM}/chat-mute`]: { status: 404, body: { error: '不存在' } }, [`POST ${ROOM}/settings`]: { status: 404 } },
      stateOf({ kind: 'custom', era: '钢铁' }),
    )
    await page.store.setMuteAll(true)
    expect(page.toasts.text).toBe('不存在')
    expect(page.store.inRoom).toBe(true)
    expect(await page.store.saveSettings({ name: 'x' })).toBe(false)
    expect(page.store.inRoom).toBe(false)
  })

  it('leaving sends leave and lets go of the room even when the request fails', async () => {
    const page = await entered({ [`POST ${ROOM}/leave`]: { status: 500 } })
    await page.store.leaveRoom()
    expect(page.requests('POST', `${ROOM}/leave`)).toHaveLength(1)
    expect(page.store.exitNotice).toBe('已离开房间')
  })
})

describe('answers that arrive late', () => {
  function later() {
    let answer: (reply: ServiceReply) => void = () => undefined
    const held = new Promise<ServiceReply>((resolve) => (answer = resolve))
    return { answer: () => held, release: answer }
  }

  it('a room read answered after leaving does not hold the room again', async () => {
    const read = later()
    const page = await entered({ [`GET ${ROOM}`]: read.answer, [`POST ${ROOM}/leave`]: reply(LEFT) })
    page.stream().fail()
    await settle()
    await page.store.leaveRoom()
    read.release(reply(stateOf({ name: '迟到的' })))
    await settle()
    expect(page.store.room).toBeNull()
    const beats = page.requests('POST', `${ROOM}/heartbeat`).length
    await vi.advanceTimersByTimeAsync(90_000)
    expect(page.requests('POST', `${ROOM}/heartbeat`)).toHaveLength(beats)
  })

  it.each([
    { case: 'after leaving', then: 'leave', answer: reply(stateOf({ name: '迟到的' })), room: null },
    { case: 'after entering another room', then: 'enter', answer: reply(stateOf({ name: '迟到的' })), room: 'XYZ789' },
    { case: 'refused after entering another room', then: 'enter', answer: reply(GONE, 404), room: 'XYZ789' },
  ])('an action answered $case changes nothing', async ({ then, answer, room }) => {
    const slot = later()
    const page = await entered({
      [`POST ${ROOM}/slot`]: slot.answer,
      [`POST ${ROOM}/leave`]: reply(LEFT),
      [`GET ${ROOM}`]: reply(GONE, 404),
      'POST /api/team/rooms/XYZ789/heartbeat': reply(HEARTBEAT),
    })
    const pushed = page.store.pushSlot({ relic: '古纪 A1' })
    await settle()
    if (then === 'leave') await page.store.leaveRoom()
    else page.store.enter(stateOf({ code: 'XYZ789', name: '新车' }))
    slot.release(answer)
    await pushed
    expect(page.store.room?.code ?? null).toBe(room)
    expect(page.store.room?.name ?? null).toBe(room ? '新车' : null)
    expect(page.toasts.text).not.toBe('房间已关闭或你已不在房间中')
  })
})

describe('room chat', () => {
  const custom = { kind: 'custom', era: '钢铁', hostUserId: '2' }
  const msg = (id: string, userId: string, body: string, at = '2026-12-17T12:00:00.000Z') => ({
    id,
    userId,
    name: `u${userId}`,
    body,
    createdAt: at,
  })

  async function inChat(extra: Parameters<typeof loadRoomPage>[0] = {}) {
    const page = await entered(extra, stateOf(custom, [member('1'), member('2'), member('3')]))
    return page
  }

  it('loads the chat of a custom room, and a room that is not custom keeps none', async () => {
    const page = await inChat({
      [`GET ${ROOM}/messages`]: {
        status: 200,
        body: { messages: [msg('b', '3', '二', '2026-12-17T11:00:01Z'), msg('a', '3', '一', '2026-12-17T11:00:00Z')], full: true },
      },
    })
    expect(page.store.chat.map((m) => m.id)).toEqual(['a', 'b'])
    expect(page.store.chatFull).toBe(true)
    expect(page.store.chatEnd).toBe(true)
    page.stream().frame('state', stateOf({ era: '古纪', kind: 'starchart' }, [member('1')]))
    expect(page.store.chat).toEqual([])
    expect(page.store.chatKey).toBe('')
  })

  it.each([
    { case: 'after leaving', then: 'leave' },
    { case: 'after entering another custom room', then: 'enter' },
  ])('the chat answered $case stays out of the page', async ({ then }) => {
    let release: (answer: ServiceReply) => void = () => undefined
    const held = new Promise<ServiceReply>((resolve) => (release = resolve))
    const page = await inChat({
      [`GET ${ROOM}/messages`]: () => held,
      [`POST ${ROOM}/leave`]: reply(LEFT),
      'POST /api/team/rooms/XYZ789/heartbeat': reply(HEARTBEAT),
      'GET /api/team/rooms/XYZ789/messages': reply({ ...MESSAGES, messages: [] }),
    })
    if (then === 'leave') await page.store.leaveRoom()
    else page.store.enter(stateOf({ ...custom, code: 'XYZ789' }, [member('1'), member('2')]))
    await settle()
    release(reply({ ...MESSAGES, messages: [msg('old', '3', '上一个房间的')] }))
    await settle()
    expect(page.store.chat).toEqual([])
    // The room entered meanwhile loads its own chat, not held up by the old load.
    expect(page.requests('GET', '/api/team/rooms/XYZ789/messages')).toHaveLength(then === 'enter' ? 1 : 0)
  })

  it('ignores messages without id or seen before, and keeps the newest 300', async () => {
    const page = await inChat()
    for (let i = 1; i <= 301; i++) page.stream().frame('chat', { message: msg(String(i), '3', `m${i}`) })
    page.stream().frame('chat', { message: msg('301', '3', 'again') })
    page.stream().frame('chat', { message: { userId: '3', body: 'no id' } })
    expect(page.store.chat).toHaveLength(300)
    expect(page.store.chat[0].id).toBe('2')
    expect(page.store.chat.at(-1)?.body).toBe('m301')
  })

  it.each([
    { case: 'host, at the end', from: '2', body: '开车', nearBottom: true, unread: 0, notified: true },
    { case: 'mention, scrolled up', from: '3', body: '嗨 @alice', nearBottom: false, unread: 1, notified: true },
    { case: 'other, scrolled up', from: '3', body: '嗨', nearBottom: false, unread: 1, notified: false },
    { case: 'own message, scrolled up', from: '1', body: '@alice', nearBottom: false, unread: 0, notified: false },
    { case: 'blocked host, scrolled up', from: '2', body: '@alice', nearBottom: false, unread: 0, notified: false, blocked: true },
  ])('a message: $case', async ({ from, body, nearBottom, unread, notified, blocked }) => {
    const page = await inChat()
    if (blocked) page.store.addBlocked(from)
    page.store.chatNearBottom = nearBottom
    page.stream().frame('chat', { message: msg('x', from, body) })
    expect(page.store.chatUnread).toBe(unread)
    expect(
      page
        .notifications()
        .filter((n) => n.body === body)
        .map((n) => n.link),
    ).toEqual(notified ? ['/team/ABC123'] : [])
  })

  it('sends at most 200 characters, nothing for blanks, and the mute reason instead when muted', async () => {
    const page = await inChat({ [`POST ${ROOM}/messages`]: { status: 200, body: { message: msg('s', '1', 'ok') } } })
    await page.store.sendChat('   ')
    await page.store.sendChat(`  ${'字'.repeat(250)}  `)
    expect(page.requests('POST', `${ROOM}/messages`).map((r) => (r.body as { body: string }).body.length)).toEqual([200])
    page.store.applyRoomState(stateOf({ ...custom, chatMutedAll: true }, [member('1'), member('2')]))
    await page.store.sendChat('hi')
    expect(page.requests('POST', `${ROOM}/messages`)).toHaveLength(1)
    expect(page.toasts.text).toBe('房主开启了全员禁言')
  })
})
