import { describe, expect, it } from 'vitest'
import { mapRelics } from './relic_table'
import { buildRewardIndex, type PartSet, type RewardEntry } from './reward_index'
import { NICKNAME_ALIASES, aliasTargets } from './nicknames'
import { searchRewards, searchSets } from './search'

const relics = mapRelics([
  {
    name: '古纪 V1',
    rewards: [
      { name: 'Volt Prime 头部神经光元', nameEn: 'Volt Prime Neuroptics Blueprint', marketSlug: 'volt_prime_neuroptics_blueprint' },
      { name: 'Volt Prime 机体', nameEn: 'Volt Prime Chassis Blueprint', marketSlug: 'volt_prime_chassis_blueprint' },
      { name: 'Forma 蓝图', nameEn: 'Forma Blueprint', marketSlug: 'forma_blueprint' },
      { name: 'Wukong Prime 系统', nameEn: 'Wukong Prime Systems Blueprint', marketSlug: 'wukong_prime_systems_blueprint' },
      { name: 'Wukong Prime 机体', nameEn: 'Wukong Prime Chassis Blueprint', marketSlug: 'wukong_prime_chassis_blueprint' },
      { name: 'Orokin 反应堆', nameEn: 'Orokin Reactor Blueprint', marketSlug: 'orokin_reactor_blueprint' },
    ],
  },
])
const rewards = new Map<string, RewardEntry>()
const sets = new Map<string, PartSet>()
buildRewardIndex(relics, rewards, sets)
const prices: Record<string, number> = { volt_prime_chassis_blueprint: 30, volt_prime_neuroptics_blueprint: 10 }
const context = { aliases: NICKNAME_ALIASES, priceOfSlug: (slug: string) => prices[slug] ?? 0 }

describe('searchRewards', () => {
  it.each([
    ['volt', ['Volt Prime 机体', 'Volt Prime 头部神经光元']],
    ['福马', ['Forma 蓝图']],
    ['猴子', ['Wukong Prime 系统', 'Wukong Prime 机体']],
    ['机体', ['Volt Prime 机体', 'Wukong Prime 机体']],
    ['', []],
  ])('%s', (query, names) => {
    expect(searchRewards(rewards.values(), query, context).map((entry) => entry.name)).toEqual(names)
  })

  it.each([
    // Every entry holds an "e": the dearest two of the tie.
    ['e', 2, ['Volt Prime 机体', 'Volt Prime 头部神经光元']],
    // A name that starts with the query outranks dearer ones that only hold it.
    ['o', 1, ['Orokin 反应堆']],
    ['volt', 0, []],
  ])('%s, at most %i', (query, limit, names) => {
    expect(searchRewards(rewards.values(), query, context, limit).map((entry) => entry.name)).toEqual(names)
  })
})

describe('searchSets', () => {
  it.each([
    ['Volt Prime Set', ['Volt Prime']],
    ['prime', ['Volt Prime', 'Wukong Prime']],
    ['猴哥', ['Wukong Prime']],
  ])('%s', (query, names) => {
    expect(searchSets(sets.values(), query, context).map((set) => set.name)).toEqual(names)
  })
})

describe('aliasTargets', () => {
  it.each([
    ['土豆', ['orokin']],
    ['电', ['orokin cell', 'gyre']],
    ['我要金土豆', ['orokin reactor', 'orokin']],
  ])('%s', (q, targets) => {
    expect(aliasTargets(NICKNAME_ALIASES, q)).toEqual(targets)
  })
})
