import { describe, expect, it } from 'vitest'
import { listRows, matchesSearch, sortRows, type PriceSort } from './price_list'
import type { PriceRow } from './price_rows'

const row = (name: string, nameEn: string, ducats = 0): PriceRow => ({
  key: name,
  slug: nameEn.toLowerCase().replace(/ /g, '_'),
  name,
  nameEn,
  ducats,
  tierLabel: '',
  tierCls: '',
  badges: [],
  relics: [],
  detailTo: '',
  sortName: name,
})

// As built: 啊 sorts first in Chinese collation, 中 last.
const ROWS = [
  row('中 Prime 枪管', 'Zhong Prime Barrel', 45),
  row('啊 Prime 蓝图', 'A Prime Blueprint', 100),
  row('比 Prime 握柄', 'Bi Prime Handle', 100),
  row('波 Prime 机体', 'Bo Prime Chassis', 15),
]
const PRICES: Record<string, number> = { '中 Prime 枪管': 12, '啊 Prime 蓝图': 0, '比 Prime 握柄': 30, '波 Prime 机体': 12 }
const priceOf = (r: PriceRow) => PRICES[r.name] ?? 0

describe('the price list', () => {
  it.each([
    ['', true],
    ['prime', true],
    ['PRIME BARREL', true],
    ['枪管', true],
    ['  zhong ', true],
    ['握柄', false],
    ['(', false],
  ])('a search for %j matches the barrel: %s', (search, matched) => {
    expect(matchesSearch(ROWS[0], search)).toBe(matched)
  })

  it.each<[PriceSort, string[]]>([
    ['default', ['中 Prime 枪管', '啊 Prime 蓝图', '比 Prime 握柄', '波 Prime 机体']],
    // Equal prices go by name; a row without a price is cheapest going down.
    ['price-desc', ['比 Prime 握柄', '波 Prime 机体', '中 Prime 枪管', '啊 Prime 蓝图']],
    // Going up, a row without a price is last, not first.
    ['price-asc', ['波 Prime 机体', '中 Prime 枪管', '比 Prime 握柄', '啊 Prime 蓝图']],
    ['ducats', ['啊 Prime 蓝图', '比 Prime 握柄', '中 Prime 枪管', '波 Prime 机体']],
    ['name', ['啊 Prime 蓝图', '比 Prime 握柄', '波 Prime 机体', '中 Prime 枪管']],
  ])('sorts %s', (sort, names) => {
    expect(sortRows(ROWS, sort, priceOf).map((r) => r.name)).toEqual(names)
    // The tab's own list keeps its order.
    expect(ROWS[0].name).toBe('中 Prime 枪管')
  })

  it('leaves hidden rows out and keeps the search matches in their order', () => {
    const hidden = new Set(['比 Prime 握柄'])
    const listed = listRows(ROWS, { hidden: (r) => hidden.has(r.name), search: 'prime', sort: 'default', priceOf })
    expect(listed.map((r) => r.name)).toEqual(['中 Prime 枪管', '啊 Prime 蓝图', '波 Prime 机体'])
    expect(listRows(ROWS, { hidden: () => false, search: 'blue', sort: 'price-asc', priceOf }).map((r) => r.name)).toEqual([
      '啊 Prime 蓝图',
    ])
  })
})
