import { describe, expect, it } from 'vitest'
import { mapRelics } from './relic_table'
import { eraGroups, relicCount, sameCodeRelics } from './part_sources'
import type { RewardSource } from './reward_index'

const [reward] = mapRelics([
  { name: 'x', rewards: [{ nameEn: 'Lex Prime Barrel', rarity: '罕见', chances: { 完整: 0.11, 光辉: 0.2 } }] },
])[0].rewards
const source = (relic: string, rarity = ''): RewardSource => ({ relic, rarity, reward })

describe('the sources of a part', () => {
  it('groups relics by era in era order, others last, codes in numeric order', () => {
    const groups = eraGroups([source('中纪 L10'), source('古纪 L2'), source('中纪 L9', '稀有'), source('Mystery'), source('古纪 L1')])
    expect(groups.map((group) => [group.era, group.rows.map((row) => row.relic)])).toEqual([
      ['古纪', ['古纪 L1', '古纪 L2']],
      ['中纪', ['中纪 L9', '中纪 L10']],
      ['Mystery', ['Mystery']],
    ])
    // The source's rarity wins over the reward's; a missing refinement counts as intact.
    expect(groups[1].rows[0]).toMatchObject({ rarity: '稀有', chances: [0.11, 0.11, 0.11, 0.2] })
    expect(groups[0].rows[0].rarity).toBe('罕见')
  })

  it('counts distinct relics', () => {
    expect(relicCount([source('古纪 A1'), source('古纪 A1'), source('中纪 A1')])).toBe(2)
  })

  it.each([
    ['古纪 A1', ['古纪 A1', '中纪 A1'], ['古纪 A1', '中纪 A1']],
    ['后纪 Z1', ['后纪 Z1'], ['后纪 Z1']],
    ['Mystery', ['Mystery'], []],
  ])('the same code as %s in other eras', (relic, known, same) => {
    expect(sameCodeRelics(relic, (name) => known.includes(name))).toEqual(same)
  })
})
