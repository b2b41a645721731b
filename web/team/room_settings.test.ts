import { describe, expect, it } from 'vitest'
import {
  CUSTOM_PICK,
  customEraOnPick,
  openSettingsForm,
  passwordStateNote,
  passwordWillBeSet,
  settingsRequest,
  type OpeningContext,
  type SettingsForm,
} from './room_settings'
import type { Room } from './room_types'

const room = (fields: Partial<Room> = {}): Room => ({ id: '7', code: 'ABC123', name: '光辉车', era: '古纪', hostUserId: '1', ...fields })
const opening = (fields: Partial<OpeningContext> = {}): OpeningContext => ({ custom: false, roundRunning: false, eraHint: '', ...fields })

describe('opening the settings', () => {
  it.each([
    { case: 'a preset room', room: room({ era: '中纪' }), context: opening(), pick: '中纪', customEra: '' },
    {
      case: 'a custom room',
      room: room({ kind: 'custom', era: '三傻' }),
      context: opening({ custom: true }),
      pick: CUSTOM_PICK,
      customEra: '三傻',
    },
    { case: 'the custom hint', room: room({ era: '中纪' }), context: opening({ eraHint: CUSTOM_PICK }), pick: CUSTOM_PICK, customEra: '' },
    { case: 'a preset hint', room: room({ era: '中纪' }), context: opening({ eraHint: '安魂' }), pick: '安魂', customEra: '' },
    {
      case: 'a hint while a round runs',
      room: room({ era: '中纪' }),
      context: opening({ eraHint: '安魂', roundRunning: true }),
      pick: '中纪',
      customEra: '',
    },
    { case: 'a hint that is no era', room: room({ era: '中纪' }), context: opening({ eraHint: '火星' }), pick: '中纪', customEra: '' },
    { case: 'a room era that is no preset', room: room({ era: '钢铁' }), context: opening(), pick: '古纪', customEra: '' },
  ])('$case picks $pick', ({ room, context, pick, customEra }) => {
    const form = openSettingsForm(room, context)
    expect(form).toMatchObject({ eraPick: pick, customEra, name: '光辉车', passwordChange: null, editingPassword: false, error: '' })
  })

  it('takes the options from the room', () => {
    const form = openSettingsForm(room({ isPublic: true, joinLocked: true, friendBypass: false }), opening())
    expect(form).toMatchObject({ isPublic: true, joinLocked: true, friendBypass: false })
  })

  it.each([
    { case: 'what was typed stays', typed: '月球', custom: true, expected: '月球' },
    { case: "a custom room's own type", typed: '', custom: true, expected: '三傻' },
    { case: 'nothing in a preset room', typed: '', custom: false, expected: '' },
  ])('"自定义": $case', ({ typed, custom, expected }) => {
    const held = custom ? room({ kind: 'custom', era: '三傻' }) : room()
    expect(customEraOnPick({ customEra: typed }, held, custom)).toBe(expected)
  })
})

describe('the password state', () => {
  it.each([
    { has: true, change: null, note: '已设置', set: true },
    { has: false, change: null, note: '未设置', set: false },
    { has: true, change: '', note: '保存后删除密码', set: false },
    { has: false, change: 'AB12', note: '保存后更新密码', set: true },
    { has: true, change: 'AB12', note: '保存后更新密码', set: true },
  ])('has $has, change $change: $note', ({ has, change, note, set }) => {
    expect(passwordStateNote(has, change)).toBe(note)
    expect(passwordWillBeSet(has, change)).toBe(set)
  })
})

describe('what saving sends', () => {
  const form = (fields: Partial<SettingsForm> = {}): SettingsForm => ({
    ...openSettingsForm(room(), opening()),
    isPublic: true,
    ...fields,
  })
  const options = { isPublic: true, joinLocked: false, friendBypass: false }

  it.each([
    {
      case: 'a preset era',
      form: form({ eraPick: '后纪' }),
      room: room(),
      body: { name: '光辉车', era: '后纪', kind: 'starchart', ...options },
    },
    {
      case: 'a storm room stays storm',
      form: form({ eraPick: '安魂' }),
      room: room({ kind: 'storm' }),
      body: { name: '光辉车', era: '安魂', kind: 'storm', ...options },
    },
    {
      case: 'a custom room turned to a preset era',
      form: form({ eraPick: '前纪' }),
      room: room({ kind: 'custom', era: '三傻' }),
      body: { name: '光辉车', era: '前纪', kind: 'starchart', ...options },
    },
    {
      case: 'a custom type, blanks made one',
      form: form({ eraPick: CUSTOM_PICK, customEra: '  钢  铁 ' }),
      room: room({ kind: 'storm' }),
      body: { name: '光辉车', era: '钢 铁', kind: 'custom', ...options },
    },
    {
      case: 'a trimmed name of eight',
      form: form({ name: ' 一二三四五六七八 ' }),
      room: room(),
      body: { name: '一二三四五六七八', era: '古纪', kind: 'starchart', ...options },
    },
    {
      case: 'a removed password',
      form: form({ passwordChange: '' }),
      room: room(),
      body: { name: '光辉车', era: '古纪', kind: 'starchart', ...options, password: '' },
    },
    {
      case: 'a new password',
      form: form({ passwordChange: 'Ab12', joinLocked: true, friendBypass: true }),
      room: room(),
      body: { name: '光辉车', era: '古纪', kind: 'starchart', isPublic: true, joinLocked: true, friendBypass: true, password: 'Ab12' },
    },
  ])('$case', ({ form, room, body }) => {
    expect(settingsRequest(form, room)).toEqual({ body })
  })

  it.each([
    { case: 'a name of blanks', fields: { name: '   ' }, error: '请输入房间名' },
    { case: 'a name of nine', fields: { name: '一二三四五六七八九' }, error: '房间名最长 8 字' },
    { case: 'an empty custom type', fields: { eraPick: CUSTOM_PICK, customEra: '  ' }, error: '请输入自定义类型' },
    { case: 'a custom type of seven', fields: { eraPick: CUSTOM_PICK, customEra: '一二三四五六七' }, error: '自定义类型最长 6 字' },
    { case: 'the name is checked first', fields: { name: '', eraPick: CUSTOM_PICK, customEra: '' }, error: '请输入房间名' },
  ])('$case is refused', ({ fields, error }) => {
    expect(settingsRequest(form(fields), room())).toEqual({ error })
  })
})
