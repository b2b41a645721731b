// The inventory page's list rules: local quantity updates, filter, sort, pages and the
// quantity a card's stepper sends.
import type { InventoryItem } from './inventory_list'
import type { ItemMeta } from './item_universe'

export const PAGE_SIZE = 36
export const MAX_QTY = 999999
/** A step larger than this is sent as the new quantity rather than as a change. */
export const MAX_ADJUST_STEP = 9999

export type TierFilter = '全部' | '金' | '银' | '铜'
export const TIER_FILTERS: readonly TierFilter[] = ['全部', '金', '银', '铜']

export type InventorySort = 'price-desc' | 'price-asc' | 'qty-desc' | 'name'
export const SORT_LABELS: ReadonlyArray<readonly [InventorySort, string]> = [
  ['price-desc', '价格最高'],
  ['price-asc', '价格最低'],
  ['qty-desc', '数量最多'],
  ['name', '名称排序'],
]

/** 0 or less removes the item; a held item takes the quantity; a new one goes first. */
export function applyInventoryQty(items: readonly InventoryItem[], name: string, qty: number): InventoryItem[] {
  if (qty <= 0) return items.filter((item) => item.name !== name)
  if (items.some((item) => item.name === name)) return items.map((item) => (item.name === name ? { ...item, qty } : item))
  return [{ name, qty }, ...items]
}

export function filterItems(items: readonly InventoryItem[], metaOf: (name: string) => ItemMeta, search: string, tier: TierFilter) {
  const text = search.trim().toLowerCase()
  return items.filter((item) => (!text || item.name.toLowerCase().includes(text)) && (tier === '全部' || metaOf(item.name).tier === tier))
}

const zhCollator = new Intl.Collator('zh-Hans')

export function sortItems(items: readonly InventoryItem[], metaOf: (name: string) => ItemMeta, sort: InventorySort): InventoryItem[] {
  const price = (item: InventoryItem) => metaOf(item.name).price
  const byName = (a: InventoryItem, b: InventoryItem) => zhCollator.compare(a.name, b.name)
  const compare: Record<InventorySort, (a: InventoryItem, b: InventoryItem) => number> = {
    'price-desc': (a, b) => price(b) - price(a) || b.qty - a.qty || byName(a, b),
    'price-asc': (a, b) => price(a) - price(b) || b.qty - a.qty || byName(a, b),
    'qty-desc': (a, b) => b.qty - a.qty || price(b) - price(a) || byName(a, b),
    name: byName,
  }
  return [...items].sort(compare[sort])
}

export function pageCount(total: number): number {
  return Math.max(1, Math.ceil(total / PAGE_SIZE))
}

export function pageOf<T>(items: readonly T[], page: number): T[] {
  return items.slice((page - 1) * PAGE_SIZE, page * PAGE_SIZE)
}

/** What a card's stepper commits: a whole number of at least 1 (1 for anything else). */
export function stepperQty(value: unknown): number {
  const n = Math.trunc(Number(value))
  return Number.isFinite(n) ? Math.max(1, n) : 1
}

export type QtyRequest = { kind: 'adjust'; delta: number } | { kind: 'set'; qty: number }

/** How a card's change from `old` to `n` goes to the service; null when nothing changed. */
export function quantityRequest(old: number, n: number): QtyRequest | null {
  if (n === old) return null
  return Math.abs(n - old) <= MAX_ADJUST_STEP ? { kind: 'adjust', delta: n - old } : { kind: 'set', qty: n }
}

/** A batch step of `d` on an item of `qty`: never below 1. */
export function batchDelta(qty: number, d: number): number {
  return Math.max(1 - qty, Math.trunc(d))
}

/** The quantity an answer reports (`qty`, else `quantity`), else the fallback. */
export function answeredQty(answer: { qty?: unknown; quantity?: unknown } | null | undefined, fallback: number): number {
  const value = answer?.qty ?? answer?.quantity
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback
}
