import { describe, expect, it } from 'vitest'
import { chooseSampleRelic, greeting, sampleFooter, sampleRows, sampleSlugs } from './landing_sample'
import type { RelicRecord, RelicReward } from './relic_table'

const reward = (nameEn: string, rarity: string, extra: Partial<RelicReward> = {}): RelicReward => ({
  name: nameEn,
  nameEn,
  slug: nameEn.toLowerCase().replaceAll(' ', '_'),
  ducats: 0,
  rarity,
  chances: {},
  ...extra,
})
const relicOf = (name: string, rewards: RelicReward[], tier = name.split(' ')[0]): RelicRecord => ({
  name,
  tier,
  code: name.split(' ')[1],
  rewards,
})
const six = (name: string) =>
  relicOf(
    name,
    Array.from({ length: 6 }, (_, i) => reward(`Part ${i}`, '普通')),
  )

describe('chooseSampleRelic', () => {
  it.each([
    ['the named relic', [six('古纪 A1'), six('古纪 W1')], '古纪 W1'],
    ['else the first full relic of the first era', [relicOf('古纪 B1', [reward('x', '普通')]), six('中纪 C1'), six('古纪 C2')], '古纪 C2'],
    ['else the first relic', [relicOf('古纪 Z', [reward('x', '普通')]), six('中纪 C1')], '古纪 Z'],
    ['none', [], null],
  ])('%s', (_, list, name) => {
    expect(chooseSampleRelic(list)?.name ?? null).toBe(name)
  })
})

describe('sampleRows', () => {
  const relic = relicOf('古纪 W1', [
    reward('Forma Blueprint', '普通', { chances: { 光辉: 0.1667 } }),
    reward('Lex Prime Barrel', '罕见', { name: 'Lex Prime 枪管', ducats: 45 }),
    reward('Nikana Prime Blueprint', '稀有', { chances: { 光辉: 0.1 }, ducats: 65 }),
    reward('Paris Prime String', '罕见'),
    reward('Akstiletto Prime Barrel', '普通', { slug: '' }),
  ])
  const prices = new Map([
    ['lex_prime_barrel', 20],
    ['paris_prime_string', 20],
    ['akstiletto_prime_barrel', 99],
  ])
  const priceOfSlug = (slug: string) => prices.get(slug) ?? 0

  it('orders by rarity, names the reward, marks the first row at the highest price', () => {
    expect(sampleRows(relic, priceOfSlug)).toEqual([
      { name: 'Nikana Prime Blueprint', rarity: '稀有', chance: 0.1, price: 0, ducats: 65, top: false },
      { name: 'Lex Prime 枪管', rarity: '罕见', chance: 0, price: 20, ducats: 45, top: true },
      { name: 'Paris Prime String', rarity: '罕见', chance: 0, price: 20, ducats: 0, top: false },
      { name: 'Forma Blueprint', rarity: '普通', chance: 0.1667, price: 0, ducats: 0, top: false },
      { name: 'Akstiletto Prime Barrel', rarity: '普通', chance: 0, price: 0, ducats: 0, top: false },
    ])
    expect(sampleFooter(relic)).toBe('共 5 项奖励 · 按稀有度排序 · 参考价为前 3 档卖单均价')
  })

  it('marks no row when no price is above 0', () => {
    expect(sampleRows(relic, () => 0).some((row) => row.top)).toBe(false)
  })

  it('asks for at most 60 slugs, none empty', () => {
    const many = relicOf('古纪 M1', [
      ...Array.from({ length: 70 }, (_, i) => reward(`P ${i}`, '普通')),
      reward('no slug', '普通', { slug: '' }),
    ])
    expect(sampleSlugs(many)).toHaveLength(60)
    expect(sampleSlugs(relicOf('古纪 M2', [reward('no slug', '普通', { slug: '' }), reward('A b', '普通')]))).toEqual(['a_b'])
  })
})

describe('greeting', () => {
  it.each([
    [4, { username: 'tenno' }, '夜深了，tenno'],
    [5, { username: 'tenno' }, '早上好，tenno'],
    [11, { username: 'tenno' }, '中午好，tenno'],
    [17, { username: 'tenno' }, '下午好，tenno'],
    [18, { username: '', email: 'ash@example.org' }, '晚上好，ash'],
  ])('at %i %o', (hour, user, text) => {
    expect(greeting(hour, user)).toBe(text)
  })
})
