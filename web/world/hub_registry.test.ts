import { describe, expect, it } from 'vitest'
import { groupDot, heartbeatOf, HUB_MODULES, hubStatusDot, moduleFromHash } from './hub_registry'
import type { WorldStatus } from './world_api'

describe('hash routing', () => {
  it.each([
    ['#/fissures', 'fissures'],
    ['#fissures', 'fissures'],
    ['#/adversary', 'adversary'],
    ['', 'cycles'],
    ['#/', 'cycles'],
    ['#/nothing', 'cycles'],
    ['#//baro', 'cycles'],
  ])('%j shows %s', (hash, key) => {
    expect(moduleFromHash(hash)).toBe(key)
  })

  it('lists thirteen modules with cycles first', () => {
    expect(HUB_MODULES.map((entry) => entry.key)).toHaveLength(13)
    expect(HUB_MODULES[0].key).toBe('cycles')
    expect(heartbeatOf('fissures')).toBe(45_000)
    expect(heartbeatOf('unknown')).toBe(60_000)
  })
})

describe('status dots', () => {
  const status: WorldStatus = { 裂隙: 0, 虚空风暴: 2, 希图斯: false, 赏金集团: 0, 奸商: { 状态: '已到达' }, 电波挑战: 3, 入侵: 0 }

  it.each([
    ['fissures', 'on'],
    ['cycles', 'off'],
    ['bounties', 'off'],
    ['baro', 'warn'],
    ['nightwave', 'on'],
    ['invasions', 'off'],
    ['calendar', 'off'],
    ['circuit', 'on'],
    ['adversary', 'on'],
  ])('%s is %s', (key, dot) => {
    expect(hubStatusDot(key, status)).toBe(dot)
  })

  it('switches every dot off without a status', () => {
    expect(HUB_MODULES.map((entry) => hubStatusDot(entry.key, null)).every((dot) => dot === 'off')).toBe(true)
  })

  it.each([
    [{ 奸商: { 状态: '已到达' } }, 'warn'],
    [{ 奸商: { 状态: '途中' } }, 'on'],
    [{ 电波挑战: 1 }, 'on'],
    [{}, 'off'],
  ])('the event group of %j is %s', (fields, dot) => {
    expect(groupDot('event', fields as WorldStatus)).toBe(dot)
  })

  it('a group whose modules are all off is off', () => {
    expect(groupDot('ops', { 赏金集团: 0, 突击: false })).toBe('off')
  })
})
