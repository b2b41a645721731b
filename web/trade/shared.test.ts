import { describe, expect, it } from 'vitest'
import {
  creditBadgeLabel,
  fmtPlat,
  fmtThousands,
  isKnownSlug,
  itemCategoryLabel,
  itemNameOf,
  matchedUntilText,
  orderKindText,
  presenceLabel,
  rarityLabel,
  searchTradeItems,
  slugFromInput,
  tradeSlotsOf,
  tradeTimeAgo,
  traderLink,
} from './shared'
import { testCatalog } from './trade_test_catalog'

const catalog = testCatalog()
const NOW = Date.parse('2026-12-18T10:00:00Z')

describe('market formatting', () => {
  it.each([
    [15, '15p'],
    [12.345, '12.35p'],
    [0, '—'],
    [-3, '—'],
    [null, '—'],
  ])('fmtPlat(%s) is %s', (value, text) => expect(fmtPlat(value)).toBe(text))

  it.each([
    [1000000, '1,000,000'],
    [0, ''],
    [undefined, ''],
  ])('fmtThousands(%s) is "%s"', (value, text) => expect(fmtThousands(value)).toBe(text))

  it.each([
    ['busy', '忙碌'],
    ['away', '离开'],
    ['offline', '离线'],
    ['online', '在线'],
    ['anything', '在线'],
  ])('presence %s reads %s', (presence, text) => expect(presenceLabel(presence)).toBe(text))

  it.each([
    ['legendary', '传说'],
    ['peculiar', '特殊'],
    ['unknown', ''],
  ])('rarity %s reads "%s"', (rarity, text) => expect(rarityLabel(rarity)).toBe(text))

  it.each([
    [['prime', 'set'], '套装'],
    [['mod'], 'MOD'],
    [['arcane_enhancement', 'mod'], '赋能'],
    [[], '物品'],
  ])('category of %j is %s', (tags, text) => expect(itemCategoryLabel(tags)).toBe(text))

  it.each([
    ['buy', { plat: 10, items: [] }, '出价'],
    ['sell', { plat: 10, items: [{ slug: 'ember', qty: 1 }] }, '混合价'],
    ['sell', { plat: 0, items: [{ slug: 'ember', qty: 1 }] }, '以物易物'],
    ['sell', { plat: 10, items: [] }, '纯白金'],
  ] as const)('a %s order with %j is %s', (direction, terms, text) =>
    expect(orderKindText(direction, { ...terms, items: [...terms.items] })).toBe(text),
  )

  it.each([
    ['good', '良好'],
    ['fair', '一般'],
    ['poor', '较差'],
    [undefined, '较差'],
  ])('credit badge %s reads %s', (badge, text) => expect(creditBadgeLabel(badge)).toBe(text))
})

describe('catalogue helpers', () => {
  it('names a slug by its relic reward first, then the catalogue, else the slug itself', () => {
    expect(itemNameOf(catalog, 'lex_prime_barrel')).toBe('Lex Prime 枪管')
    expect(itemNameOf(catalog, 'blind_rage')).toBe('盲怒')
    expect(itemNameOf(catalog, 'no_such_thing')).toBe('no_such_thing')
  })

  it.each([
    ['ash_prime_set', 4, 'counts the parts that share its prefix'],
    ['nova_prime_set', 4, 'counts 4 when no part is known'],
    ['lex_prime_barrel', 1, 'a single part takes one slot'],
  ])('tradeSlotsOf(%s) is %i: %s', (slug, slots) => expect(tradeSlotsOf(catalog, slug)).toBe(slots))

  it('counts a set with three known parts as three', () => {
    const three = { ...catalog, rewards: [...catalog.rewards].filter((entry) => entry.slug !== 'ash_prime_blueprint') }
    expect(tradeSlotsOf(three, 'ash_prime_set')).toBe(3)
  })

  it.each([
    ['blind_rage', true],
    ['lex_prime_barrel', true],
    ['made_up_item', false],
  ])('isKnownSlug(%s) is %s: the catalogue and the relic rewards both count', (slug, known) =>
    expect(isKnownSlug(catalog, slug)).toBe(known),
  )

  it('searches slugs, names and aliases, and reads typed names back as slugs', () => {
    expect(searchTradeItems(catalog, '盲怒').map((item) => item.slug)).toEqual(['blind_rage'])
    expect(searchTradeItems(catalog, 'EMBER').map((item) => item.slug)).toEqual(['ember'])
    expect(searchTradeItems(catalog, '', 2)).toHaveLength(2)
    expect(slugFromInput(catalog, ' 盲怒 ')).toBe('blind_rage')
    expect(slugFromInput(catalog, 'Odd Text')).toBe('odd text')
  })

  it('puts names into trader links encoded', () => {
    expect(traderLink({ id: '', name: 'a b/c' })).toBe('/user/a%20b%2Fc')
    expect(traderLink({ id: '42', name: 'x' })).toBe('/user/42')
  })
})

describe('times', () => {
  it.each([
    [59, '刚刚'],
    [60, '1分钟前'],
    [3599, '59分钟前'],
    [3600, '1小时前'],
    [86400 * 2 + 5, '2天前'],
    [-30, '刚刚'],
  ])('%i seconds ago reads %s', (seconds, text) => expect(tradeTimeAgo(NOW - seconds * 1000, NOW)).toBe(text))

  it.each([
    [90 * 60 * 1000, '剩 1h30m'],
    [5 * 60 * 1000 + 500, '剩 0h05m'],
    [0, '超时结算中…'],
    [-1000, '超时结算中…'],
  ])('a claim ending in %i ms reads %s', (left, text) => expect(matchedUntilText(new Date(NOW + left).toISOString(), NOW)).toBe(text))
})
