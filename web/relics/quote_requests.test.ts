import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { Quote } from './quote'
import { createQuoteRequests, QUOTE_MIN_GAP_MS, QUOTE_RETRY_MS, type QuotesAnswer } from './quote_requests'

interface Call {
  slugs: string[]
  refresh: boolean
  answer: (data: object[]) => void
}

function service() {
  const calls: Call[] = []
  const read = (slugs: readonly string[], refresh: boolean) =>
    new Promise<QuotesAnswer>((resolve) => {
      calls.push({ slugs: [...slugs], refresh, answer: (data) => resolve({ status: 'ok', data }) })
    })
  return { calls, read }
}

const fresh = (slugs: string[]) => slugs.map((slug) => ({ slug, price: 5, status: 'fresh' }))

describe('ensureQuotes', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  it('asks 130 slugs as two parallel requests of 60, then one of 10', async () => {
    const { calls, read } = service()
    const cache = new Map<string, Quote>()
    const slugs = Array.from({ length: 130 }, (_, i) => `item_${i}`)
    const done = createQuoteRequests({ read, cache }).ensureQuotes([...slugs, 'ITEM_1', ''], { force: true })
    await vi.advanceTimersByTimeAsync(0)
    expect(calls.map((call) => call.slugs.length)).toEqual([60, 60])
    calls[0].answer(fresh(calls[0].slugs))
    await vi.advanceTimersByTimeAsync(0)
    expect(calls).toHaveLength(2)
    calls[1].answer(fresh(calls[1].slugs))
    await vi.advanceTimersByTimeAsync(0)
    expect(calls.map((call) => call.slugs.length)).toEqual([60, 60, 10])
    expect(calls.every((call) => call.refresh)).toBe(true)
    calls[2].answer(fresh(calls[2].slugs))
    await done
    expect(cache.size).toBe(130)
  })

  it('follows a stale quote with retry passes and keeps later calls from asking it every second', async () => {
    const { calls, read } = service()
    const cache = new Map<string, Quote>()
    let clock = 0
    const quotes = createQuoteRequests({ read, cache, now: () => clock })
    const first = quotes.ensureQuotes(['a', 'b'])
    await vi.advanceTimersByTimeAsync(0)
    calls[0].answer([{ slug: 'a', price: 3, status: 'stale' }, ...fresh(['b'])])
    await first
    // The one-second ticker of a page.
    for (let second = 1; second <= 3; second += 1) {
      clock = second * 1000
      await quotes.ensureQuotes(['a', 'b'])
    }
    expect(calls).toHaveLength(1)
    await vi.advanceTimersByTimeAsync(QUOTE_RETRY_MS)
    expect(calls[1].slugs).toEqual(['a'])
    calls[1].answer(fresh(['a']))
    await vi.advanceTimersByTimeAsync(QUOTE_RETRY_MS * 2)
    expect(calls).toHaveLength(2)
    expect(cache.get('a')?.status).toBe('fresh')
    // A quote still stale after the gap is asked again.
    cache.set('a', { ...cache.get('a')!, status: 'stale' })
    clock = QUOTE_MIN_GAP_MS
    void quotes.ensureQuotes(['a'])
    await vi.advanceTimersByTimeAsync(0)
    expect(calls).toHaveLength(3)
  })

  it('asks a cached error again at once', async () => {
    const { calls, read } = service()
    const cache = new Map<string, Quote>()
    const quotes = createQuoteRequests({ read, cache, now: () => 0 })
    const first = quotes.ensureQuotes(['a'])
    await vi.advanceTimersByTimeAsync(0)
    calls[0].answer([{ slug: 'a', status: 'error', error: 'down' }])
    await first
    void quotes.ensureQuotes(['a'])
    await vi.advanceTimersByTimeAsync(0)
    expect(calls).toHaveLength(2)
  })
})
