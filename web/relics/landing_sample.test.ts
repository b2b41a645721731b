import { describe, expect, it } from 'vitest'
import { chooseSampleRelic, greeting, priceMap, quotesPath, sampleFooter, sampleRows, sampleSlugs, type SampleRelic } from './landing_sample'

const reward = (nameEn: string, rarity: string, extra: object = {}) => ({ nameEn, rarity, marketSlug: nameEn.toLowerCase().replaceAll(' ', '_'), ...extra })
const six = (name: string, tier = '古纪'): SampleRelic => ({ name, tier, rewards: Array.from({ length: 6 }, (_, i) => reward(`Part ${i}`, '普通')) })

describe('chooseSampleRelic', () => {
  it.each([
    ['the named relic', [six('古纪 A1'), six('古纪 W1')], '古纪 W1'],
    ['else the first full relic of the first era', [{ name: '古纪 W1', rewards: [] }, { name: '古纪 B1', tier: '古纪', rewards: [reward('x', '普通')] }, six('中纪 C1', '中纪'), six('古纪 C2')], '古纪 C2'],
    ['else the first relic with any reward', [{ name: '古纪 Z', rewards: [] }, six('中纪 C1', '中纪')], '中纪 C1'],
    ['none', [{ name: '古纪 W1' }], null],
  ])('%s', (_, list, name) => {
    expect(chooseSampleRelic(list)?.name ?? null).toBe(name)
  })
})

describe('sampleRows', () => {
  const relic: SampleRelic = {
    name: '古纪 W1',
    rewards: [
      reward('Forma Blueprint', '普通', { chances: { 光辉: 0.1667 }, ducats: 0 }),
      reward('Lex Prime Barrel', '罕见', { name: 'Lex Prime 枪管', ducats: 45 }),
      reward('Nikana Prime Blueprint', '稀有', { chances: { 光辉: '0.1' }, ducats: 65 }),
      reward('Paris Prime String', '罕见'),
      { rarity: '稀有' },
      { nameEn: 'Akstiletto Prime Barrel' },
    ],
  }

  it('orders by rarity, names the reward, marks the first row at the highest price', () => {
    const prices = priceMap({ data: [{ slug: 'lex_prime_barrel', price: 20 }, { slug: 'paris_prime_string', price: '20' }, { slug: 'forma_blueprint', price: 'n/a' }] })
    expect(sampleRows(relic, prices)).toEqual([
      { name: 'Nikana Prime Blueprint', rarity: '稀有', chance: 0.1, price: 0, ducats: 65, top: false },
      { name: 'Lex Prime 枪管', rarity: '罕见', chance: 0, price: 20, ducats: 45, top: true },
      { name: 'Paris Prime String', rarity: '罕见', chance: 0, price: 20, ducats: 0, top: false },
      { name: 'Forma Blueprint', rarity: '普通', chance: 0.1667, price: 0, ducats: 0, top: false },
      { name: 'Akstiletto Prime Barrel', rarity: '普通', chance: 0, price: 0, ducats: 0, top: false },
    ])
    // The nameless reward is left out of the rows but still counted.
    expect(sampleFooter(relic)).toBe('共 6 项奖励 · 按稀有度排序 · 参考价为前 3 档卖单均价')
  })

  it('marks no row when no price is above 0', () => {
    expect(sampleRows(relic, new Map()).some((row) => row.top)).toBe(false)
  })

  it('asks for at most 60 slugs, commas encoded', () => {
    const many: SampleRelic = { rewards: Array.from({ length: 70 }, (_, i) => reward(`P ${i}`, '普通')).concat([{ nameEn: 'no slug', rarity: '', marketSlug: '' }]) }
    expect(sampleSlugs(many)).toHaveLength(60)
    expect(quotesPath(['a_b', 'c'])).toBe('/api/market/quotes?slugs=a_b%2Cc')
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
