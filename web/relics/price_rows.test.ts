import { describe, expect, it } from 'vitest'
import type { CatalogItem } from './catalog'
import { catalogRow, catalogRowsByCategory, catalogTier, categoryOf, primeRows, tabCounts } from './price_rows'
import type { RewardEntry } from './reward_index'

const reward = (fields: Partial<RewardEntry>): RewardEntry => ({
  key: fields.name ?? '',
  name: '',
  nameEn: '',
  slug: '',
  ducats: 0,
  rarity: '普通',
  sources: [],
  relics: [],
  ...fields,
})

const item = (fields: Partial<CatalogItem>): CatalogItem => ({ slug: 'x', name: 'x', names: [], ducats: 0, tags: [], ...fields })

describe('the price tabs', () => {
  it.each([
    [['arcane_enhancement', 'mod'], 'arcane'],
    [['ayatan_sculpture'], 'sculpture'],
    [['relic', 'prime'], 'relic'],
    [['mod', 'prime', 'set'], 'mod'],
    [['prime', 'set'], 'set'],
    [['set'], 'misc'],
    [['prime', 'blueprint'], 'prime'],
    [['weapon'], 'misc'],
    [[], 'misc'],
  ])('tags %j go to %s', (tags, category) => {
    expect(categoryOf(tags)).toBe(category)
  })

  it('lists relic rewards the catalogue knows by slug or by either name, and no other', () => {
    const rewards = [
      reward({
        name: 'Wukong Prime 蓝图',
        nameEn: 'Wukong Prime Blueprint',
        slug: 'wukong_prime_blueprint',
        rarity: '稀有',
        relics: ['古纪 A1'],
      }),
      reward({ name: '福马 蓝图', nameEn: 'Forma Blueprint', slug: 'forma_bp', rarity: '罕见' }),
      reward({ name: '守望者 Prime 枪托', nameEn: 'Vectis Prime Stock', slug: '' }),
      reward({ name: '不在目录', nameEn: 'Not Listed', slug: 'not_listed' }),
    ]
    const rows = primeRows(rewards, new Set(['wukong_prime_blueprint']), new Set(['formablueprint', '守望者prime枪托']))
    expect(rows.map((row) => [row.name, row.tierLabel, row.tierCls])).toEqual([
      ['Wukong Prime 蓝图', '金', 'tier-gold'],
      ['福马 蓝图', '银', 'tier-silver'],
      ['守望者 Prime 枪托', '铜', 'tier-bronze'],
    ])
    expect(rows[0]).toMatchObject({ badges: [], relics: ['古纪 A1'], detailTo: '/part/Wukong%20Prime%20%E8%93%9D%E5%9B%BE' })
  })

  it('makes a catalogue row with its English name, badges and market address', () => {
    const row = catalogRow(
      item({
        slug: 'primed_flow',
        name: '充沛之力 Prime',
        names: ['充沛之力 Prime', 'Primed Flow'],
        ducats: 0,
        maxRank: 10,
        tags: ['mod', 'meso', 'lith'],
        tradingTax: 2000,
        rarity: 'Legendary',
      }),
    )
    expect(row).toMatchObject({
      nameEn: 'Primed Flow',
      badges: ['R10', '前纪', '税2000'],
      relics: [],
      detailTo: '/trade?item=primed_flow',
      tierLabel: '传说',
    })
    expect(catalogRow(item({ name: 'Same', names: ['Same'], maxRank: 0 })).badges).toEqual(['R0'])
    expect(catalogRow(item({ name: 'Same', names: ['Same'] })).nameEn).toBe('')
  })

  it.each([
    ['Legendary', '传说', 'tier-gold'],
    ['rare', '稀有', 'tier-gold'],
    ['UNCOMMON', '罕见', 'tier-silver'],
    ['common', '普通', 'tier-bronze'],
    ['peculiar', '', ''],
    [undefined, '', ''],
  ])('a catalogue rarity of %s is the tier %s', (rarity, label, cls) => {
    expect(catalogTier(rarity)).toEqual({ label, cls })
  })

  it('counts catalogue items per tab, and a catalogue prime part only as a relic reward', () => {
    const byCategory = catalogRowsByCategory([
      item({ slug: 'a', tags: ['mod'] }),
      item({ slug: 'b', tags: ['mod'] }),
      item({ slug: 'c', tags: ['prime', 'set'] }),
      item({ slug: 'undropped_prime_part', tags: ['prime'] }),
      item({ slug: 'd', tags: ['relic'] }),
    ])
    expect([...byCategory.keys()]).not.toContain('prime')
    expect(byCategory.get('mod')?.map((row) => row.slug)).toEqual(['a', 'b'])
    expect(tabCounts(7, byCategory)).toEqual({ prime: 7, set: 1, mod: 2, arcane: 0, sculpture: 0, relic: 1, misc: 0 })
  })
})
