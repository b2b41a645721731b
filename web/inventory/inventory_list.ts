// The inventory as the page holds it, read from the service's list answer whatever its
// spelling: a bare list or {items}, names as `name` or `item`, quantities as `qty` or `quantity`.
import { normalizeName } from '../relics/names'

export interface InventoryItem {
  name: string
  qty: number
}

function field(entry: unknown, ...names: string[]): unknown {
  if (typeof entry !== 'object' || entry === null) return undefined
  for (const name of names) {
    const value: unknown = Reflect.get(entry, name)
    if (value !== undefined && value !== null) return value
  }
  return undefined
}

/** A whole quantity of at least 0; anything that does not read as a number counts 0. */
export function wholeQty(value: unknown): number {
  const n = Math.trunc(Number(value))
  return Number.isFinite(n) && n > 0 ? n : 0
}

export function readInventoryItem(entry: unknown): InventoryItem | null {
  const name = normalizeName(field(entry, 'name', 'item'))
  const qty = wholeQty(field(entry, 'qty', 'quantity'))
  return name === '' || qty === 0 ? null : { name, qty }
}

export function readInventoryList(answer: unknown): InventoryItem[] {
  const entries = Array.isArray(answer) ? answer : field(answer, 'items')
  if (!Array.isArray(entries)) return []
  return entries.map(readInventoryItem).filter((item): item is InventoryItem => item !== null)
}
