import { describe, expect, it } from 'vitest'
import { mapRelics } from './relic_table'
import { buildRewardIndex, findReward, findSet, type PartSet, type RewardEntry } from './reward_index'

const reward = (nameEn: string, name = '', extra = {}) => ({ nameEn, name, ...extra })

const relics = mapRelics([
  {
    name: '古纪 V1',
    rewards: [
      reward('Volt Prime Neuroptics Blueprint', 'Volt Prime 头部神经光元'),
      reward('Forma Blueprint', 'Forma 蓝图'),
      reward('Forma Blueprint', 'Forma 蓝图', { marketSlug: 'forma_blueprint' }),
    ],
  },
  {
    name: '中纪 V2',
    rewards: [
      reward('Volt Prime Chassis Blueprint', 'Volt Prime 机体'),
      reward('Forma Blueprint', 'Forma 蓝图', { ducats: 7 }),
      reward('Lex Prime Barrel'),
    ],
  },
])

describe('buildRewardIndex', () => {
  const rewards = new Map<string, RewardEntry>([['stale', {} as RewardEntry]])
  const sets = new Map<string, PartSet>()
  buildRewardIndex(relics, rewards, sets)

  it('gives one entry per reward, one source per relic, filling the slug and ducats later', () => {
    const forma = findReward(rewards, ' forma  blueprint ')
    expect(forma).toMatchObject({ key: 'forma蓝图', relics: ['古纪 V1', '中纪 V2'], slug: 'forma_blueprint', ducats: 7 })
    expect(forma?.sources).toHaveLength(2)
    expect(rewards.has('stale')).toBe(false)
    expect(findReward(rewards, 'Lex Prime Barrel')).toMatchObject({
      key: 'lexprimebarrel',
      name: 'Lex Prime Barrel',
      nameEn: 'Lex Prime Barrel',
    })
  })

  it('groups parts of one base name into a set; a lone part forms none', () => {
    expect([...sets.keys()]).toEqual(['volt prime'])
    expect(sets.get('volt prime')).toMatchObject({ name: 'Volt Prime', nameEn: 'Volt Prime' })
    expect(
      sets
        .get('volt prime')
        ?.parts.map((part) => part.nameEn)
        .sort(),
    ).toEqual(['Volt Prime Chassis Blueprint', 'Volt Prime Neuroptics Blueprint'])
  })

  it.each([
    ['Volt Prime Set', 'volt prime'],
    ['volt prime 一套', 'volt prime'],
    ['Volt Prime Chassis Blueprint', 'volt prime'],
    ['Volt Prime 机体', 'volt prime'],
    ['Lex Prime', null],
  ])('finds the set of %s', (name, key) => {
    expect(findSet(sets.values(), name)?.key ?? null).toBe(key)
  })
})
