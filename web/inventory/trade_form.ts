// The trade dialog's rows: which kinds they register, the first fault in row order, and the
// rows as the service takes them.
import type { TradeAnswer, TradeRow } from './inventory_api'

export const MAX_TRADE_ROWS = 6
export const MAX_TRADE_QTY = 9999

export interface TradeDraft {
  name: string
  qty: number
}

type Resolve = (text: string) => string | null

export const emptyDraft = (): TradeDraft => ({ name: '', qty: 1 })

/** Distinct resolved names with a quantity of at least 1. */
export function tradeKinds(rows: readonly TradeDraft[], resolve: Resolve): string[] {
  const names = rows.filter((row) => row.qty >= 1).map((row) => resolve(row.name))
  return [...new Set(names.filter((name): name is string => name !== null))]
}

/** The first fault, checked row by row, or null when the rows may be sent. */
export function tradeFault(rows: readonly TradeDraft[], resolve: Resolve): string | null {
  let filled = 0
  for (const [i, row] of rows.entries()) {
    if (!row.name.trim()) continue
    filled++
    const where = `第 ${i + 1} 行：`
    if (resolve(row.name) === null) return `${where}未收录，请从联想列表选择游戏内物品`
    if (!Number.isInteger(row.qty) || row.qty < 1 || row.qty > MAX_TRADE_QTY) return `${where}数量需为 1–9999`
  }
  return filled ? null : '先填写至少 1 种物品'
}

export function tradeRows(rows: readonly TradeDraft[], resolve: Resolve): TradeRow[] {
  return rows.flatMap((row) => {
    const item = resolve(row.name)
    return item === null ? [] : [{ item, qty: row.qty }]
  })
}

/** Whether anything was entered (the clear button has something to clear). */
export function tradeTouched(rows: readonly TradeDraft[]): boolean {
  return rows.length > 1 || rows.some((row) => row.name.trim() !== '' || row.qty !== 1)
}

/** The page's toast after a trade. */
export function tradeDoneText(answer: TradeAnswer | null | undefined, names: readonly string[]): string {
  const kinds = typeof answer?.kinds === 'number' ? answer.kinds : names.length
  const total = typeof answer?.totalDelta === 'number' ? answer.totalDelta : 0
  return total !== 0 ? `交易登记完成：${kinds} 种 · 共 +${total} 件` : `交易登记完成：${kinds} 种`
}
