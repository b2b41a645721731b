import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { SlugMarketStats, TradeStatsAnswer } from '../trade/trade_api'
import { createMarketStats, STATS_DELAY_MS } from './market_stats'

const ZERO: SlugMarketStats = { sellLow: 0, buyHigh: 0, sellCount: 0, buyCount: 0 }

// The service as the stats see it: every asked slug but "unknown" is answered.
function setUp(fail = false) {
  const asked: string[][] = []
  const read = vi.fn(async (slugs: readonly string[]): Promise<TradeStatsAnswer> => {
    asked.push([...slugs])
    if (fail) throw new Error('down')
    return { stats: Object.fromEntries(slugs.filter((slug) => slug !== 'unknown').map((slug) => [slug, ZERO])) }
  })
  const held = new Map<string, SlugMarketStats>()
  return { asked, read, held, stats: createMarketStats({ read, held }) }
}

const numbered = (n: number) => Array.from({ length: n }, (_, i) => `item_${i}`)

beforeEach(() => vi.useFakeTimers())
afterEach(() => vi.useRealTimers())

describe('market figures of the shown rows', () => {
  it('asks 120 ms after the last change, for the last list only', async () => {
    const { asked, stats } = setUp()
    stats.schedule(['a'])
    await vi.advanceTimersByTimeAsync(STATS_DELAY_MS - 1)
    stats.schedule(['a', 'b'])
    await vi.advanceTimersByTimeAsync(STATS_DELAY_MS - 1)
    expect(asked).toEqual([])
    await vi.advanceTimersByTimeAsync(1)
    expect(asked).toEqual([['a', 'b']])
  })

  it('asks each slug once, unknown ones included, in chunks of 60', async () => {
    const { asked, held, stats } = setUp()
    await stats.fetchMissing(['unknown', 'a', 'a', ''])
    await stats.fetchMissing(['unknown', 'a', ...numbered(61)])
    expect(asked.map((chunk) => chunk.length)).toEqual([2, 60, 1])
    expect(held.has('a') && !held.has('unknown')).toBe(true)
    expect(held.size).toBe(62)
  })

  it('ignores a failure and asks those slugs again next time', async () => {
    const { asked, held, stats } = setUp(true)
    await expect(stats.fetchMissing(['a'])).resolves.toBeUndefined()
    await stats.fetchMissing(['a'])
    expect(asked).toEqual([['a'], ['a']])
    expect(held.size).toBe(0)
  })

  it('asks nothing once cancelled', async () => {
    const { read, stats } = setUp()
    stats.schedule(['a'])
    stats.cancel()
    await vi.advanceTimersByTimeAsync(STATS_DELAY_MS * 2)
    expect(read).not.toHaveBeenCalled()
  })
})
