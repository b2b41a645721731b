import { describe, expect, it } from 'vitest'
import { canKick, canMute, canRate, memberFromChat, menuPosition, type MenuFacts } from './member_menu'
import { member, roomOf } from './room_test_support'

const facts = (fields: Partial<MenuFacts> = {}): MenuFacts => ({
  room: roomOf(),
  myId: '1',
  isHost: true,
  isCustom: true,
  seated: true,
  ...fields,
})

describe('the member menu', () => {
  it.each([
    { case: 'in the middle', x: 300, y: 200, left: 300, top: 200 },
    { case: 'at the bottom-right corner', x: 790, y: 590, left: 800 - 200 - 8, top: 600 - 320 - 8 },
    { case: 'at the top-left corner', x: 0, y: 2, left: 8, top: 8 },
    { case: 'in a window smaller than the menu', x: 100, y: 100, width: 150, height: 200, left: 8, top: 8 },
  ])('stays inside the window $case', ({ x, y, width = 800, height = 600, left, top }) => {
    expect(menuPosition(x, y, width, height)).toEqual({ left, top })
  })

  it.each([
    { case: 'round 1 running', room: { roundNumber: 1, roundState: 'running' as const }, target: '2', can: false },
    { case: 'round 1 completed', room: { roundNumber: 1, roundState: 'completed' as const }, target: '2', can: true },
    { case: 'round 2 running', room: { roundNumber: 2, roundState: 'running' as const }, target: '2', can: true },
    { case: 'no round yet', room: { roundNumber: 0, roundState: 'idle' as const }, target: '2', can: false },
    { case: 'myself after a round', room: { roundNumber: 3, roundState: 'completed' as const }, target: '1', can: false },
  ])('rating with $case: $can', ({ room, target, can }) => {
    expect(canRate(member(target), facts({ room: roomOf(room) }))).toBe(can)
  })

  it('offers no rating without a room', () => {
    expect(canRate(member('2'), facts({ room: null }))).toBe(false)
  })

  it.each([
    { case: 'the host, a seated member of a custom room', fields: {}, target: '2', kick: true, mute: true },
    { case: 'the host, a standard room', fields: { isCustom: false }, target: '2', kick: true, mute: false },
    { case: 'a member', fields: { isHost: false }, target: '2', kick: false, mute: false },
    { case: 'the host, one who left', fields: { seated: false }, target: '2', kick: false, mute: false },
    { case: 'the host, himself', fields: {}, target: '1', kick: false, mute: false },
  ])('kick and mute for $case', ({ fields, target, kick, mute }) => {
    expect([canKick(member(target), facts(fields)), canMute(member(target), facts(fields))]).toEqual([kick, mute])
  })

  it('takes a chat sender who is seated as the member, and one who left from the message', () => {
    const seated = member('2', { name: '卡门', chatMuted: true })
    const byId = (id: unknown) => (String(id) === '2' ? seated : undefined)
    expect(memberFromChat({ userId: '2', name: '旧名' }, byId)).toBe(seated)
    expect(memberFromChat({ userId: '9', name: '走了', title: null }, byId)).toEqual({ userId: '9', name: '走了', title: null })
  })
})
