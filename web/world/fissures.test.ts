import { describe, expect, it } from 'vitest'
import { activeFissures, fissureRoomLink, missionOptions, tierTabs, type Fissure } from './fissures'

const NOW = Date.UTC(2026, 11, 17, 12)

describe('the fissure room link', () => {
  it.each<[string, Fissure, Record<string, string>]>([
    ['a steel storm of 古纪', { era: '古纪', 风暴: true, 钢铁: true }, { create: '古纪', kind: 'storm', name: '古纪钢铁风暴' }],
    ['a plain 中纪', { 纪元: '中纪' }, { create: '中纪', kind: 'starchart', name: '中纪' }],
    ['no tier and no kind', {}, { create: '', kind: 'starchart', name: '裂隙组队' }],
    ['a storm without tier', { 风暴: true }, { create: '', kind: 'storm', name: '风暴' }],
    [
      'a long tier cut to 8',
      { era: '非常长的纪元名称呀', 钢铁: true },
      { create: '非常长的纪元名称呀', kind: 'starchart', name: '非常长的纪元名称' },
    ],
  ])('%s', (_, fissure, query) => {
    expect(fissureRoomLink(fissure)).toEqual({ path: '/team', query })
  })
})

describe('active fissures', () => {
  const at = (s: number) => new Date(NOW + s * 1000).toISOString()
  it.each<[string, Fissure, boolean]>([
    ['an expiry ahead', { expiry: at(1), 剩余秒: 0 }, true],
    ['an expiry passed', { expiry: at(-1), 剩余秒: 100 }, false],
    ['seconds left without an expiry', { 剩余秒: 5 }, true],
    ['nothing left', { 剩余秒: 0 }, false],
  ])('%s', (_, fissure, active) => {
    expect(activeFissures([fissure], NOW)).toHaveLength(active ? 1 : 0)
  })

  it('reads anything that is no list as none', () => {
    expect(activeFissures({ list: [] }, NOW)).toEqual([])
  })
})

describe('filters', () => {
  const list: Fissure[] = [
    { era: '后纪', 任务类型: '生存' },
    { era: '古纪', 任务类型: '追猎' },
    { era: '古纪', 任务类型: '歼灭' },
    { 任务类型: '无名' },
    { era: '古纪', 任务类型: '生存' },
  ]

  it('orders the tiers by their table, unknown last', () => {
    expect(tierTabs(list)).toEqual([
      { key: '古纪', count: 3 },
      { key: '后纪', count: 1 },
      { key: '未知', count: 1 },
    ])
  })

  it('orders missions by the game order, others after', () => {
    expect(missionOptions(list).map((entry) => entry.key)).toEqual(['歼灭', '生存', '追猎', '无名'])
  })
})
