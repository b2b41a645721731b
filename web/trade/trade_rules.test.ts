import { afterEach, describe, expect, it, vi } from 'vitest'
import type { Quote } from '../relics/quote'
import { testOrder } from './trade_test_catalog'
import {
  bumpedQty,
  claimQtyError,
  claimTax,
  createArm,
  createLiveDebounce,
  outsideLow,
  postTax,
  quoteComparison,
  siteLow,
  slotMeter,
  taxTier,
} from './trade_rules'

afterEach(() => vi.useRealTimers())

const quote = (samples: number[]): Quote => ({
  slug: 'x',
  price: 100,
  ducats: 0,
  status: 'fresh',
  fetchedAt: null,
  lastError: null,
  samples: samples.map((price) => ({ price, volume: 1 })),
  hasData: true,
})

describe('the outside quote beside the book', () => {
  it.each([
    [98, 100, '站内比 WFM 低 2p · 捡漏价', 'bargain'],
    [100.3, 100, '与 WFM 持平', 'even'],
    [100.5, 100, '站内比 WFM 高 0.5p', 'over'],
    [99.5, 100, '站内比 WFM 低 0.5p · 捡漏价', 'bargain'],
  ])('a site low of %s against %s reads %s', (site, price, text, tone) => expect(quoteComparison(site, price)).toEqual({ text, tone }))

  it('gives no text without a sell order or without a quote price', () => {
    expect(quoteComparison(siteLow([]), 100)).toBeNull()
    expect(quoteComparison(98, 0)).toBeNull()
  })

  it('takes the lowest positive worth of the book and the lowest positive outside sample', () => {
    expect(siteLow([testOrder({ platEq: 0 }), testOrder({ platEq: 12 }), testOrder({ platEq: 9.5 })])).toBe(9.5)
    expect(outsideLow(quote([0, 14, 11]))).toBe(11)
    expect(outsideLow(undefined)).toBe(0)
  })
})

describe('tax tiers and amounts', () => {
  it.each([
    [null, 8000, 'rare'],
    [null, 3999, 'common'],
    [null, 4000, 'uncommon'],
    [null, 1_000_000, 'legendary'],
    ['uncommon', 1_000_000, 'uncommon'],
    [undefined, undefined, 'common'],
  ])('rarity %s with tax %s is %s', (rarity, tax, tier) => expect(taxTier(rarity, tax)).toBe(tier))

  it.each([
    ['3 units of a 12.5p buy order', testOrder({ direction: 'buy', terms: { plat: 12.5, items: [] } }), 3, null, 19000],
    ['2 units of a sell order taxed 4,000 a unit', testOrder(), 2, null, 8000],
    [
      '2 units of a mixed sell offer paid in platinum',
      testOrder({ terms: { plat: 80, base: 100, items: [{ slug: 'ember', qty: 1 }] } }),
      2,
      'base',
      8000,
    ],
    [
      'a buy order paid with items',
      testOrder({ direction: 'buy', terms: { plat: 10, items: [{ slug: 'ember', qty: 2 }] } }),
      2,
      null,
      10000 + 2 * 2 * 4000,
    ],
  ] as const)('claiming %s costs the claimer %i', (_case, order, n, opt, tax) => expect(claimTax(order, n, opt, () => 4000)).toBe(tax))

  it.each([
    ['buy', 'plat', 0, 0, 4000],
    ['sell', 'plat', 20.4, 0, 10000],
    ['sell', 'mixed', 100, 80, 40000 + 4000],
    ['sell', 'barter', 0, 0, 4000],
  ] as const)('posting a %s with scheme %s (%s / %s) taxes %i a unit', (dir, scheme, plat, mix, tax) => {
    expect(postTax(dir, scheme, plat, mix, 'blind_rage', [{ q: 'Ember', slug: 'ember', qty: 1, rank: null }], () => 4000)).toBe(tax)
  })
})

describe('claim and post arithmetic', () => {
  it.each([
    [0, 5, '认领数量需在 1 ~ 5 之间'],
    [6, 5, '认领数量需在 1 ~ 5 之间'],
    [5, 5, null],
  ])('claiming %i of %i gives %s', (qty, available, error) => expect(claimQtyError(qty, available)).toBe(error))

  it.each([
    [1, 2],
    [98, 99],
    [99, null],
  ])('a bump of %i gives %s', (qty, next) => expect(bumpedQty(qty)).toBe(next))

  it('counts platinum, picked sets by their parts and unpicked items as one', () => {
    const slotsOf = (slug: string) => (slug === 'ash_prime_set' ? 4 : 1)
    const items = [
      { q: 'Ash', slug: 'ash_prime_set', qty: 1, rank: null },
      { q: 'typed', slug: '', qty: 1, rank: null },
    ]
    expect(slotMeter('mixed', items, slotsOf)).toEqual({ used: 6, free: 0 })
    expect(slotMeter('barter', items, slotsOf)).toEqual({ used: 5, free: 1 })
    expect(slotMeter('plat', [], slotsOf)).toEqual({ used: 1, free: 5 })
  })
})

describe('timers', () => {
  it('runs three live events within 400 ms as one reload with the last slug', () => {
    vi.useFakeTimers()
    const fire = vi.fn()
    const live = createLiveDebounce(400, fire)
    live.push('ember')
    vi.advanceTimersByTime(150)
    live.push('')
    vi.advanceTimersByTime(150)
    live.push('blind_rage')
    vi.advanceTimersByTime(99)
    expect(fire).not.toHaveBeenCalled()
    vi.advanceTimersByTime(1)
    expect(fire).toHaveBeenCalledTimes(1)
    expect(fire).toHaveBeenCalledWith('blind_rage')
    live.push('')
    vi.advanceTimersByTime(400)
    expect(fire).toHaveBeenLastCalledWith('')
  })

  it.each([
    [
      [
        ['cancel', 0],
        ['cancel', 2500],
      ],
      [false, true],
      'acts on a second click within the window',
    ],
    [
      [
        ['cancel', 0],
        ['cancel', 2600],
      ],
      [false, false],
      'only re-arms after more than 2.5 s',
    ],
    [
      [
        ['vis', 0],
        ['cancel', 100],
        ['vis', 200],
      ],
      [false, false, false],
      'arming another key replaces the first',
    ],
    [
      [
        ['rel:1', 0],
        ['rel:1', 10],
        ['rel:1', 20],
      ],
      [false, true, false],
      'a fired key starts over',
    ],
  ] as const)('two-click arming %#: %s', (clicks, results, _case) => {
    let t = 0
    const arm = createArm(2500, () => t)
    const seen = clicks.map(([key, at]) => {
      t = at
      return arm.click(key)
    })
    expect(seen).toEqual(results)
  })
})
