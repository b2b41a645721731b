// Where the price dictionary takes its prices from, the texts it shows for them, and the
// status line over the list.
import type { SlugMarketStats } from '../trade/trade_api'
import type { CatalogState } from './catalog'
import { formatPlat } from './format'
import type { Quote } from './quote'

export const PRICE_SOURCES = [
  { key: 'wm', label: 'WM 均价' },
  { key: 'internal', label: '站内集市' },
] as const

export type PriceSource = (typeof PRICE_SOURCES)[number]['key']

export const PRICE_SOURCE_KEY = 'wf-prices-source'

/** Only the stored value "internal" starts on the service's market. */
export function readPriceSource(storage: () => Storage = () => localStorage): PriceSource {
  try {
    return storage().getItem(PRICE_SOURCE_KEY) === 'internal' ? 'internal' : 'wm'
  } catch {
    return 'wm'
  }
}

export function savePriceSource(source: PriceSource, storage: () => Storage = () => localStorage): void {
  try {
    storage().setItem(PRICE_SOURCE_KEY, source)
  } catch {
    // Private mode or a full quota: the choice holds for this page.
  }
}

/** The service's market: its cheapest sell, else its dearest buy, else nothing (0). */
export function internalPrice(stats: SlugMarketStats | undefined): number {
  return (stats?.sellLow || stats?.buyHigh) ?? 0
}

export interface PriceFacts {
  source: PriceSource
  /** The row's price under the source. */
  price: number
  quote: Quote | undefined
  stats: SlugMarketStats | undefined
}

const SYNCING_STATUSES = new Set(['refreshing', 'missing'])

export function priceText({ source, price, quote }: PriceFacts): string {
  if (price > 0) return formatPlat(price)
  if (source === 'internal') return '—'
  return !quote || SYNCING_STATUSES.has(quote.status) ? '同步中…' : '暂无报价'
}

export function sideText({ source, quote, stats }: PriceFacts): string {
  if (source === 'internal') return quote && quote.price > 0 ? `WM ${formatPlat(quote.price)}` : ''
  return stats?.sellLow ? `低 ${stats.sellLow}p` : ''
}

/** The service's market block shows only for items with orders on it. */
export const hasMarketOrders = (stats: SlugMarketStats | undefined) => !!stats && (stats.sellCount > 0 || stats.buyCount > 0)

export const CATALOG_BLOCKED_TEXT = '无法读取 WM 可交易目录，暂不显示价格字典'

const BEHIND_STATUSES = new Set(['refreshing', 'stale', 'missing'])

export function statusLine(catalog: Pick<CatalogState, 'status' | 'count' | 'items'>, quotes: Iterable<Quote>): string {
  if (catalog.status === 'error') return CATALOG_BLOCKED_TEXT
  const all = [...quotes]
  const withData = all.filter((quote) => quote.hasData).length
  const behind = all.some((quote) => BEHIND_STATUSES.has(quote.status))
  const quoted = withData ? `行情已更新 · ${withData} 项${behind ? ' · 后台继续补齐' : ''}` : '正在读取数据库行情…'
  return `WM 可交易目录 · ${catalog.count || catalog.items.length} 项 · ${quoted}`
}
