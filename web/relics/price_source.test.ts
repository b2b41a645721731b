import { describe, expect, it } from 'vitest'
import type { SlugMarketStats } from '../trade/trade_api'
import { internalPrice, priceText, PRICE_SOURCE_KEY, readPriceSource, sideText, statusLine, type PriceFacts } from './price_source'
import type { Quote } from './quote'

const quote = (status: string, price = 0, hasData = price > 0): Quote => ({
  slug: 's',
  price,
  ducats: 0,
  status,
  fetchedAt: null,
  lastError: null,
  samples: [],
  hasData,
})
const stats = (sellLow: number, buyHigh: number, sellCount = sellLow ? 1 : 0, buyCount = buyHigh ? 1 : 0): SlugMarketStats => ({
  sellLow,
  buyHigh,
  sellCount,
  buyCount,
})
const facts = (fields: Partial<PriceFacts>): PriceFacts => ({ source: 'wm', price: 0, quote: undefined, stats: undefined, ...fields })

describe('prices by source', () => {
  it.each([
    [undefined, 0],
    [stats(0, 0), 0],
    [stats(0, 7), 7],
    [stats(9, 7), 9],
  ])('the service market price of %j is %d', (held, price) => {
    expect(internalPrice(held)).toBe(price)
  })

  it.each([
    // At the boundary: a price that rounds to nothing is still a price.
    [facts({ price: 0.004, quote: quote('fresh', 0.004) }), '0p'],
    [facts({ price: 12.5, quote: quote('fresh', 12.5) }), '12.5p'],
    [facts({ price: 0 }), '同步中…'],
    [facts({ price: 0, quote: quote('refreshing') }), '同步中…'],
    [facts({ price: 0, quote: quote('missing') }), '同步中…'],
    [facts({ price: 0, quote: quote('empty') }), '暂无报价'],
    [facts({ price: 0, quote: quote('stale') }), '暂无报价'],
    [facts({ price: 0, quote: quote('error') }), '暂无报价'],
    [facts({ source: 'internal', price: 0, quote: quote('refreshing') }), '—'],
    [facts({ source: 'internal', price: -1 }), '—'],
    [facts({ source: 'internal', price: 8 }), '8p'],
  ])('%j reads %s', (given, text) => {
    expect(priceText(given)).toBe(text)
  })

  it.each([
    [facts({ source: 'internal', quote: quote('fresh', 21.5) }), 'WM 21.5p'],
    [facts({ source: 'internal', quote: quote('empty') }), ''],
    [facts({ source: 'internal' }), ''],
    [facts({ stats: stats(15, 10) }), '低 15p'],
    [facts({ stats: stats(0, 10) }), ''],
  ])('side text of %j is %j', (given, text) => {
    expect(sideText(given)).toBe(text)
  })

  it.each([
    [null, 'wm'],
    ['internal', 'internal'],
    ['INTERNAL', 'wm'],
    ['wm', 'wm'],
  ])('a stored source %j starts on %s', (stored, source) => {
    localStorage.clear()
    if (stored !== null) localStorage.setItem(PRICE_SOURCE_KEY, stored)
    expect(readPriceSource()).toBe(source)
  })
})

describe('the status line', () => {
  it.each([
    [{ status: 'error', count: 0, items: [] }, [], '无法读取 WM 可交易目录，暂不显示价格字典'],
    [{ status: 'ok', count: 2939, items: [] }, [], 'WM 可交易目录 · 2939 项 · 正在读取数据库行情…'],
    [{ status: 'ok', count: 0, items: [{}, {}] }, [quote('empty')], 'WM 可交易目录 · 2 项 · 正在读取数据库行情…'],
    [{ status: 'ok', count: 5, items: [] }, [quote('fresh', 3), quote('empty')], 'WM 可交易目录 · 5 项 · 行情已更新 · 1 项'],
    [
      { status: 'ok', count: 5, items: [] },
      [quote('fresh', 3), quote('stale', 2)],
      'WM 可交易目录 · 5 项 · 行情已更新 · 2 项 · 后台继续补齐',
    ],
  ] as const)('%j with %j reads %s', (catalog, quotes, line) => {
    expect(statusLine(catalog as never, quotes)).toBe(line)
  })
})
