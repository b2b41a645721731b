import { describe, expect, it } from 'vitest'
import { quoteFreshness } from './freshness'
import { normalizeQuote } from './quote'

const NOW = Date.parse('2026-12-17T12:00:00Z')
const ago = (minutes: number) => new Date(NOW - minutes * 60_000).toISOString()
const quote = (status: string, minutes: number | null, price = 5) =>
  normalizeQuote({ slug: 's', status, price, fetchedAt: minutes === null ? null : ago(minutes) })

describe('quoteFreshness', () => {
  it.each([
    [
      'all fresh, 30 minutes old, count down from half an hour',
      [quote('fresh', 30), quote('fresh', 10)],
      2,
      { mode: 'countdown', label: '00:30:00' },
    ],
    [
      'an hour past the oldest, the cache has expired',
      [quote('fresh', 61), quote('fresh', 10)],
      2,
      { mode: 'syncing', label: '正在同步', detail: '缓存已到期 · 后台同步中', shouldRefresh: true },
    ],
    ['a stale quote within the hour also asks for a refresh', [quote('stale', 5)], 1, { mode: 'syncing', shouldRefresh: true }],
    [
      'one refreshing quote wins over everything',
      [quote('refreshing', 5), quote('error', 5)],
      2,
      { mode: 'syncing', detail: '后台同步中 · 保留当前行情' },
    ],
    ['an error with old data keeps it', [quote('error', 5), quote('fresh', 5)], 2, { mode: 'error', label: '保留旧数据' }],
    ['an error without any data', [quote('error', 5, 0)], 1, { mode: 'error', label: '同步失败', detail: '等待下次重试' }],
    ['every item answered empty long ago', [quote('empty', 90, 0), quote('empty', 90, 0)], 2, { mode: 'empty', label: '暂无报价' }],
    ['fresh quotes without a time', [quote('fresh', null)], 1, { mode: 'idle', detail: '行情缓存正在整理', updated: '等待首次同步' }],
    ['nothing cached', [], 3, { mode: 'idle', detail: '行情与掉落分开同步' }],
  ] as const)('%s', (_, quotes, items, expected) => {
    const result = quoteFreshness(quotes, items, NOW)
    expect(result).toMatchObject(expected)
    if (!('shouldRefresh' in expected)) expect(result.shouldRefresh).toBeUndefined()
  })

  it('says when the newest quote was fetched, in local time', () => {
    const at = new Date(2026, 11, 17, 9, 5, 7)
    const result = quoteFreshness([normalizeQuote({ slug: 's', price: 1, fetchedAt: at.toISOString() })], 1, at.getTime() + 1000)
    expect(result).toMatchObject({
      label: '00:59:59',
      updated: '上次更新 2026-12-17 09:05:07',
      detail: '缓存有效 · 上次更新 2026-12-17 09:05:07',
    })
  })
})
