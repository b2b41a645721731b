// How current the quotes of a list of items are, as one line the price pages show.
import type { Quote } from './quote'

export interface QuoteFreshness {
  label: string
  updated: string
  detail: string
  mode: 'syncing' | 'error' | 'countdown' | 'empty' | 'idle'
  shouldRefresh?: true
}

/** A quote counts as current for an hour after the service fetched it. */
export const QUOTE_LIFETIME_MS = 3_600_000

const two = (n: number) => String(n).padStart(2, '0')

function localStamp(ms: number): string {
  const at = new Date(ms)
  return `${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())} ${two(at.getHours())}:${two(at.getMinutes())}:${two(at.getSeconds())}`
}

function countdown(ms: number): string {
  const seconds = Math.floor(ms / 1000)
  return `${two(Math.floor(seconds / 3600))}:${two(Math.floor(seconds / 60) % 60)}:${two(seconds % 60)}`
}

/** `quotes` are the cached quotes of the items that have one, `items` how many items were asked about. */
export function quoteFreshness(quotes: readonly Quote[], items: number, now: number): QuoteFreshness {
  const times = quotes.map((quote) => Date.parse(quote.fetchedAt ?? '')).filter((ms) => Number.isFinite(ms))
  const newest = times.length ? Math.max(...times) : undefined
  const oldest = times.length ? Math.min(...times) : undefined
  const updated = newest === undefined ? '等待首次同步' : `上次更新 ${localStamp(newest)}`
  const left = oldest === undefined ? undefined : Math.max(0, oldest + QUOTE_LIFETIME_MS - now)
  const any = (status: string) => quotes.some((quote) => quote.status === status)
  const all = (...statuses: string[]) => quotes.length > 0 && quotes.every((quote) => statuses.includes(quote.status))

  if (any('refreshing')) return { mode: 'syncing', label: '正在同步', updated, detail: '后台同步中 · 保留当前行情' }
  if (any('error')) {
    return quotes.some((quote) => quote.hasData)
      ? { mode: 'error', label: '保留旧数据', updated, detail: '市场暂不可用 · 等待下次查询' }
      : { mode: 'error', label: '同步失败', updated, detail: '等待下次重试' }
  }
  if (all('fresh', 'empty') && left !== undefined && left > 0) {
    return { mode: 'countdown', label: countdown(left), updated, detail: `缓存有效 · ${updated}` }
  }
  if (items > 0 && quotes.length === items && all('empty'))
    return { mode: 'empty', label: '暂无报价', updated, detail: '已查询 · 暂无可用卖单' }
  if (quotes.length > 0 && oldest !== undefined && (left === 0 || any('stale') || any('missing'))) {
    return { mode: 'syncing', label: '正在同步', updated, detail: '缓存已到期 · 后台同步中', shouldRefresh: true }
  }
  if (any('fresh')) return { mode: 'idle', label: '等待查询', updated, detail: '行情缓存正在整理' }
  return { mode: 'idle', label: '等待查询', updated, detail: '行情与掉落分开同步' }
}
