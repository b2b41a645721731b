import { describe, expect, it } from 'vitest'
import type { InventoryItem } from './inventory_list'
import {
  answeredQty,
  applyInventoryQty,
  batchDelta,
  filterItems,
  pageCount,
  pageOf,
  quantityRequest,
  sortItems,
  stepperQty,
  type InventorySort,
  type TierFilter,
} from './inventory_view'
import type { ItemMeta } from './item_universe'

const ITEMS: InventoryItem[] = [
  { name: 'Ash Prime 蓝图', qty: 2 },
  { name: 'Loki Prime 蓝图', qty: 5 },
  { name: 'Forma 蓝图', qty: 5 },
  { name: '耗弱链接', qty: 1 },
]
const PRICES: Record<string, [number, string]> = {
  'Ash Prime 蓝图': [30, '金'],
  'Loki Prime 蓝图': [12, '银'],
  'Forma 蓝图': [12, '铜'],
  耗弱链接: [0, '—'],
}
const metaOf = (name: string) => ({ price: PRICES[name][0], tier: PRICES[name][1] }) as ItemMeta
const names = (items: InventoryItem[]) => items.map((item) => item.name)

describe('the card stepper', () => {
  it.each([
    ['3', 3],
    [7.9, 7],
    [0, 1],
    [-4, 1],
    ['abc', 1],
    [Number.NaN, 1],
    [999999, 999999],
  ])('commits %s as %d', (value, n) => expect(stepperQty(value)).toBe(n))

  it.each([
    [3, 3, null],
    [3, 10, { kind: 'adjust', delta: 7 }],
    [10, 1, { kind: 'adjust', delta: -9 }],
    [3, 10002, { kind: 'adjust', delta: 9999 }],
    [3, 20005, { kind: 'set', qty: 20005 }],
    [20005, 3, { kind: 'set', qty: 3 }],
  ])('from %d to %d sends %j', (old, n, request) => expect(quantityRequest(old, n)).toEqual(request))

  it.each([
    [{ qty: 4 }, 4],
    [{ quantity: 6 }, 6],
    [{ qty: 0, quantity: 6 }, 0],
    [{ name: 'x' }, 9],
    [null, 9],
    [{ qty: '3' }, 9],
  ])('reads the answer %j as %d', (answer, n) => expect(answeredQty(answer as never, 9)).toBe(n))
})

describe('local quantity updates', () => {
  it.each([
    ['a new item goes first', 'Forma 蓝图 Prime', 2, ['Forma 蓝图 Prime', ...names(ITEMS)], 2],
    ['a held item takes the quantity in place', 'Loki Prime 蓝图', 9, names(ITEMS), 9],
    ['0 removes', 'Loki Prime 蓝图', 0, ['Ash Prime 蓝图', 'Forma 蓝图', '耗弱链接'], undefined],
    ['below 0 removes', 'Ash Prime 蓝图', -2, ['Loki Prime 蓝图', 'Forma 蓝图', '耗弱链接'], undefined],
  ])('%s', (_, name, qty, order, held) => {
    const next = applyInventoryQty(ITEMS, name, qty)
    expect(names(next)).toEqual(order)
    expect(next.find((item) => item.name === name)?.qty).toBe(held)
  })
})

describe('the batch step', () => {
  it.each([
    [3, -5, -2],
    [10, -5, -5],
    [1, -5, 0],
    [3, 5, 5],
    [3, 2.7, 2],
  ])('on %d by %d changes by %d', (qty, d, delta) => expect(batchDelta(qty, d)).toBe(delta))
})

describe('filter, sort and pages', () => {
  it.each<[string, TierFilter, string[]]>([
    ['', '全部', names(ITEMS)],
    ['PRIME', '全部', ['Ash Prime 蓝图', 'Loki Prime 蓝图']],
    [' 蓝图 ', '银', ['Loki Prime 蓝图']],
    ['', '铜', ['Forma 蓝图']],
    ['链接', '金', []],
  ])('"%s" with %s keeps %j', (search, tier, kept) => expect(names(filterItems(ITEMS, metaOf, search, tier))).toEqual(kept))

  it.each<[InventorySort, string[]]>([
    ['price-desc', ['Ash Prime 蓝图', 'Forma 蓝图', 'Loki Prime 蓝图', '耗弱链接']],
    ['price-asc', ['耗弱链接', 'Forma 蓝图', 'Loki Prime 蓝图', 'Ash Prime 蓝图']],
    ['qty-desc', ['Forma 蓝图', 'Loki Prime 蓝图', 'Ash Prime 蓝图', '耗弱链接']],
    // Chinese collation puts Han characters before Latin letters.
    ['name', ['耗弱链接', 'Ash Prime 蓝图', 'Forma 蓝图', 'Loki Prime 蓝图']],
  ])('sorts by %s', (sort, order) => expect(names(sortItems(ITEMS, metaOf, sort))).toEqual(order))

  it.each([
    [0, 1],
    [36, 1],
    [37, 2],
    [1000, 28],
  ])('%d items make %d pages', (total, pages) => expect(pageCount(total)).toBe(pages))

  it('a page holds 36 cards', () => {
    const many = Array.from({ length: 40 }, (_, i) => i)
    expect(pageOf(many, 1)).toHaveLength(36)
    expect(pageOf(many, 2)).toEqual([36, 37, 38, 39])
  })
})
