import { describe, expect, it } from 'vitest'
import type { CatalogItem } from '../relics/catalog'
import type { RewardEntry } from '../relics/reward_index'
import { buildItemUniverse, itemMeta, priceLevel, resolveItemName, searchInventoryNames } from './item_universe'

const part = (name: string, nameEn: string, slug: string, ducats: number, rarity: string): RewardEntry => ({
  key: name,
  name,
  nameEn,
  slug,
  ducats,
  rarity,
  sources: [],
  relics: [],
})
const item = (slug: string, name: string, names: string[], ducats = 0): CatalogItem => ({ slug, name, names, ducats, tags: [] })

const REWARDS = [
  part('Loki Prime 蓝图', 'Loki Prime Blueprint', 'loki_prime_blueprint', 45, '稀有'),
  part('Forma 蓝图', 'Forma Blueprint', 'forma_blueprint', 0, '普通'),
  part('Loki Prime 系统', 'Loki Prime Systems Blueprint', '', 15, '罕见'),
]
const CATALOG = [
  item('forma_blueprint', 'Forma 蓝图', ['Forma 蓝图', 'Forma Blueprint', 'Forma BP']),
  item('loki_prime_systems_blueprint', 'Loki Prime 系统', ['Loki Prime Systems'], 20),
  item('abating_link', '耗弱链接', ['耗弱链接', 'Abating Link']),
]
const universe = buildItemUniverse(REWARDS, CATALOG)

describe('the item universe', () => {
  it('keeps one entry per display name, its first slug, ducats and part, and every key', () => {
    expect([...universe.entries.keys()]).toEqual(['Loki Prime 蓝图', 'Forma 蓝图', 'Loki Prime 系统', '耗弱链接'])
    const systems = universe.entries.get('Loki Prime 系统')
    expect(systems?.slug).toBe('loki_prime_systems_blueprint')
    expect(systems?.ducats).toBe(15)
    expect(systems?.part?.nameEn).toBe('Loki Prime Systems Blueprint')
    expect(universe.entries.get('Forma 蓝图')?.keys).toEqual(['forma 蓝图', 'forma blueprint', 'forma bp'])
  })

  it.each([
    ['Loki Prime 蓝图', 'Loki Prime 蓝图'],
    ['  loki   prime blueprint ', 'Loki Prime 蓝图'],
    ['LOKI-PRIME-BLUEPRINT', 'Loki Prime 蓝图'],
    ['abating link', '耗弱链接'],
    ['Forma BP', 'Forma 蓝图'],
    ['自制物品', null],
    ['   ', null],
  ])('resolves %j to %j', (text, display) => expect(resolveItemName(universe, text)).toBe(display))

  it.each([
    ['loki', 8, ['Loki Prime 蓝图', 'Loki Prime 系统']],
    ['prime loki', 8, ['Loki Prime 蓝图', 'Loki Prime 系统']],
    ['蓝图', 8, ['Forma 蓝图', 'Loki Prime 蓝图']],
    ['systems', 8, ['Loki Prime 系统']],
    ['link', 8, ['耗弱链接']],
    ['loki', 1, ['Loki Prime 蓝图']],
    ['(', 8, []],
    ['', 8, []],
  ])('searches %j (limit %d)', (query, limit, found) => expect(searchInventoryNames(universe, query, limit)).toEqual(found))

  it('the meta of a name: canonical name, part, prices and tier', () => {
    const sources = {
      priceOfSlug: (slug: string) => ({ loki_prime_blueprint: 62.5 })[slug] ?? 0,
      ducatsOfSlug: (slug: string) => ({ loki_prime_blueprint: 100 })[slug] ?? 0,
    }
    expect(itemMeta(universe, 'loki prime blueprint', sources)).toMatchObject({
      display: 'Loki Prime 蓝图',
      known: true,
      slug: 'loki_prime_blueprint',
      price: 62.5,
      ducats: 100,
      tier: '金',
      tierCls: 'tier-gold',
    })
    // Without a quote the entry's own ducats count; a catalogue-only item has no tier.
    expect(itemMeta(universe, 'Loki Prime 系统', sources)).toMatchObject({ ducats: 15, tier: '银', price: 0 })
    expect(itemMeta(universe, '耗弱链接', sources)).toMatchObject({ known: true, part: null, slug: 'abating_link', tier: '—' })
    expect(itemMeta(universe, ' 自制  物品 ', sources)).toMatchObject({
      display: '自制 物品',
      known: false,
      slug: '',
      price: 0,
      ducats: 0,
      tier: '—',
    })
  })

  it.each([
    [150, 5],
    [100, 5],
    [99.9, 4],
    [50, 4],
    [20, 3],
    [5, 2],
    [4.99, 1],
    [0, 1],
  ])('a price of %d is level %d', (price, level) => expect(priceLevel(price)).toBe(level))
})
