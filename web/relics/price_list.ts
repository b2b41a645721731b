// What a tab of the price dictionary lists: its rows less the hidden ones, filtered by the
// search, in the chosen order, shown 60 at a time.
import type { PriceRow } from './price_rows'

// Each label's parts are joined by an arrow drawn as an icon: a symbol glyph shows as an
// empty box on a desktop without a font that has it.
export const PRICE_SORTS = [
  { key: 'default', parts: ['默认排序'] },
  { key: 'price-desc', parts: ['价格高', '低'] },
  { key: 'price-asc', parts: ['价格低', '高'] },
  { key: 'ducats', parts: ['杜卡德高', '低'] },
  { key: 'name', parts: ['名称'] },
] as const

export type PriceSort = (typeof PRICE_SORTS)[number]['key']

/** Rows shown at first, and added by each "显示更多". */
export const PRICE_PAGE_SIZE = 60

const zhCollator = new Intl.Collator('zh-Hans-CN')
const byName = (a: PriceRow, b: PriceRow) => zhCollator.compare(a.sortName, b.sortName)

/** The Chinese or the English name holds the text, in any case; an empty search holds everything. */
export function matchesSearch(row: Pick<PriceRow, 'name' | 'nameEn'>, search: string): boolean {
  const wanted = search.trim().toLowerCase()
  return !wanted || row.name.toLowerCase().includes(wanted) || row.nameEn.toLowerCase().includes(wanted)
}

/** A new list in the chosen order; ties go by name. Without a price a row sorts last going up. */
export function sortRows(rows: readonly PriceRow[], sort: PriceSort, priceOf: (row: PriceRow) => number): PriceRow[] {
  const list = [...rows]
  const dearest = (a: PriceRow, b: PriceRow) => priceOf(b) - priceOf(a) || byName(a, b)
  const cheapest = (a: PriceRow, b: PriceRow) => {
    const [pa, pb] = [priceOf(a), priceOf(b)]
    if (pa > 0 !== pb > 0) return pa > 0 ? -1 : 1
    return pa - pb || byName(a, b)
  }
  const compare: Record<Exclude<PriceSort, 'default'>, (a: PriceRow, b: PriceRow) => number> = {
    'price-desc': dearest,
    'price-asc': cheapest,
    ducats: (a, b) => b.ducats - a.ducats || byName(a, b),
    name: byName,
  }
  return sort === 'default' ? list : list.sort(compare[sort])
}

export interface ListOptions {
  hidden: (row: PriceRow) => boolean
  search: string
  sort: PriceSort
  priceOf: (row: PriceRow) => number
}

export function listRows(rows: readonly PriceRow[], { hidden, search, sort, priceOf }: ListOptions): PriceRow[] {
  return sortRows(
    rows.filter((row) => !hidden(row) && matchesSearch(row, search)),
    sort,
    priceOf,
  )
}

/** "已显示 <shown> / <total> 项" */
export const shownText = (shown: number, total: number) => `已显示 ${shown} / ${total} 项`
