import { describe, expect, it } from 'vitest'
import {
  checkOutcome,
  createQuery,
  createRequest,
  fillLevel,
  lobbyRoomStatus,
  lockEnd,
  lockSeconds,
  newCreateForm,
  orderRooms,
  prefillCreateForm,
  queryRoomCode,
  type CreateForm,
} from './lobby_rules'
import type { LobbyRoom } from './room_types'

const room = (code: string, fields: Partial<LobbyRoom> = {}): LobbyRoom => ({ code, name: code, era: '古纪', memberCount: 1, ...fields })

describe('lobby queries', () => {
  it.each([
    { room: 'abc123', code: 'ABC123' },
    { room: 'ABC12', code: null },
    { room: 'ABC1234', code: null },
    { room: '../x12', code: null },
    { room: undefined, code: null },
  ])('room=$room goes to $code', ({ room: value, code }) => {
    expect(queryRoomCode(value)).toBe(code)
  })

  it.each([
    { query: { create: 'Lith', kind: 'storm' }, form: { kind: 'storm', eraPick: '古纪' } },
    { query: { create: 'meso', name: '裂隙车' }, form: { kind: 'starchart', eraPick: '前纪', name: '裂隙车' } },
    { query: { kind: 'custom' }, form: { kind: 'custom', customEra: '' } },
    { query: { create: '自定义' }, form: { kind: 'custom', customEra: '' } },
    { query: { create: '钢铁之路很长', kind: 'custom' }, form: { kind: 'custom', customEra: '钢铁之路很长' } },
    { query: { create: '不知道', kind: 'starchart' }, form: { kind: 'starchart', eraPick: '古纪' } },
    { query: { name: '一二三四五六七八九' }, form: { kind: 'starchart', name: '一二三四五六七八' } },
  ])('opens the create dialog for $query', ({ query, form: wanted }) => {
    const prefill = createQuery(query)
    expect(prefill).not.toBeNull()
    const form = newCreateForm()
    prefillCreateForm(form, prefill!.era, prefill!.kind, prefill!.name)
    expect(form).toMatchObject(wanted)
  })

  it.each([{}, { kind: 'storm' }, { create: '  ' }])('no create dialog for %j', (query) => {
    expect(createQuery(query)).toBeNull()
  })
})

describe('creating a room', () => {
  const form = (fields: Partial<CreateForm>): CreateForm => ({ ...newCreateForm(), name: '光辉车', ...fields })

  it.each([
    { case: 'blank name', fields: { name: '   ' }, error: '请输入房间名' },
    { case: 'nine characters', fields: { name: '一二三四五六七八九' }, error: '房间名最长 8 字' },
    { case: 'blank custom type', fields: { kind: 'custom', customEra: '   ' } as const, error: '请填写自定义类型' },
    { case: 'no era', fields: { eraPick: '' }, error: '请选择房间纪元' },
    { case: 'Chinese password', fields: { password: '密码' }, error: '房间密码需为 1-12 位字母或数字，不支持中文' },
    { case: 'long password', fields: { password: 'a'.repeat(13) }, error: '房间密码需为 1-12 位字母或数字，不支持中文' },
  ])('refuses $case', ({ fields, error }) => {
    expect(createRequest(form(fields))).toEqual({ error })
  })

  it.each([
    {
      case: 'eight Chinese characters, no password',
      fields: { name: ' 一二三四五六七八 ' },
      body: { name: '一二三四五六七八', kind: 'starchart', era: '古纪', isPublic: true, lockJoin: false, maxMembers: 4 },
    },
    {
      case: 'custom type with runs of blanks, six seats, password',
      fields: { kind: 'custom', customEra: ' 钢铁   之路 ', maxMembers: 6, password: 'Ab12' } as const,
      body: { name: '光辉车', kind: 'custom', era: '钢铁 之路', isPublic: true, lockJoin: false, maxMembers: 6, password: 'Ab12' },
    },
    {
      case: 'storm keeps four seats',
      fields: { kind: 'storm', eraPick: '中纪', maxMembers: 6 } as const,
      body: { name: '光辉车', kind: 'storm', era: '中纪', isPublic: true, lockJoin: false, maxMembers: 4 },
    },
  ])('sends $case', ({ fields, body }) => {
    expect(createRequest(form(fields))).toEqual({ body })
  })
})

describe('join checks', () => {
  const now = 1_000_000
  it.each([
    {
      case: 'a running lock wins over everything',
      answer: { lockedUntilMs: now + 5, exists: false, full: true },
      outcome: { lockUntil: now + 5 },
    },
    {
      case: 'a past lock is ignored',
      answer: { lockedUntilMs: now - 5, exists: true, hasPassword: true },
      outcome: { hint: '该房间需要密码，请输入后加入', warn: true, showPassword: true },
    },
    {
      case: 'missing before joined',
      answer: { exists: false, joined: true },
      outcome: { error: '房间不存在或已关闭', hidePassword: true },
    },
    {
      case: 'joined before locked',
      answer: { exists: true, joined: true, joinLocked: true },
      outcome: { hint: '你已在该房间中，直接点击加入即可返回', warn: false, showPassword: false },
    },
    {
      case: 'locked before full',
      answer: { exists: true, joinLocked: true, full: true },
      outcome: { error: '房主已开启限制加入，暂时无法进入', hidePassword: true },
    },
    {
      case: 'full before password',
      answer: { exists: true, full: true, hasPassword: true },
      outcome: { error: '房间已满员，无法加入', hidePassword: true },
    },
    { case: 'open room', answer: { exists: true }, outcome: null },
  ])('$case', ({ answer, outcome }) => {
    expect(checkOutcome(answer, now)).toEqual(outcome)
  })

  it.each([
    { ahead: 5_000, seconds: 60 },
    { ahead: 10_000, seconds: 60 },
    { ahead: 90_000, seconds: 90 },
    { ahead: 89_001, seconds: 90 },
  ])('a lock $ahead ms ahead counts from $seconds s', ({ ahead, seconds }) => {
    expect(lockSeconds(lockEnd(ahead, 0), 0)).toBe(seconds)
  })
})

describe('the room list', () => {
  it.each([
    { fields: { joinLocked: true, roundState: 'running', roundNumber: 2 }, text: '已限制加入' },
    { fields: { roundState: 'running', roundNumber: 2 }, text: '第 2 轮 · 进行中' },
    { fields: { roundState: 'completed', roundNumber: 3 }, text: '第 3 轮 · 已结算' },
    { fields: { roundState: 'idle', roundNumber: 2 }, text: '等待下一轮' },
    { fields: { roundState: 'idle', roundNumber: 1 }, text: '等待开始' },
    { fields: {}, text: '等待开始' },
  ] as const)('status $text', ({ fields, text }) => {
    expect(lobbyRoomStatus(room('A', fields)).text).toBe(text)
  })

  it.each([
    { count: 0, capacity: 4, level: 1 },
    { count: 1, capacity: 4, level: 1 },
    { count: 2, capacity: 4, level: 2 },
    { count: 3, capacity: 4, level: 3 },
    { count: 4, capacity: 4, level: 4 },
    { count: 5, capacity: 4, level: 4 },
    { count: 4, capacity: 6, level: 2 },
    { count: 5, capacity: 6, level: 3 },
    { count: 1, capacity: 1, level: 4 },
    { count: 0, capacity: 1, level: 1 },
  ])('$count of $capacity fills to level $level', ({ count, capacity, level }) => {
    expect(fillLevel(count, capacity)).toBe(level)
  })

  it('moves the last observed room to the front, case aside', () => {
    const rooms = [room('AAAAAA'), room('BBBBBB'), room('CCCCCC')]
    expect(orderRooms(rooms, 'cccccc').map((r) => r.code)).toEqual(['CCCCCC', 'AAAAAA', 'BBBBBB'])
    expect(orderRooms(rooms, '').map((r) => r.code)).toEqual(['AAAAAA', 'BBBBBB', 'CCCCCC'])
  })
})
