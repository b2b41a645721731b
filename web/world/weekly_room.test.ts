import { describe, expect, it } from 'vitest'
import { weeklyRoomBody } from './weekly_room'

describe('the weekly room', () => {
  it.each([
    ['深层科研', '深层科研', '深层科研'],
    ['霍瓦尼亚攻坚行动之夜', '霍瓦尼亚攻坚行动', '霍瓦尼亚攻坚'],
    ['  Deep   Archimedea ', 'Deep Arc', 'Deep A'],
    ['Ab     cdefgh', 'Ab cdefg', 'Ab cde'],
    ['', '攻坚', '攻坚'],
    ['𝔸𝔹ℂ𝔻𝔼𝔽𝔾', '𝔸𝔹ℂ𝔻𝔼𝔽𝔾', '𝔸𝔹ℂ𝔻𝔼𝔽'],
  ])('%j makes the room %j of custom type %j', (block, name, era) => {
    expect(weeklyRoomBody(block)).toEqual({ name, kind: 'custom', era, isPublic: true, lockJoin: false })
  })
})
