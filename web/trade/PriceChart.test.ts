import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import PriceChart from './PriceChart.vue'
import type { TradeDeal } from './trade_types'

function deal(hour: number, unitEq: number, extra: Partial<TradeDeal> = {}): TradeDeal {
  const at = new Date(Date.UTC(2026, 11, 1, hour)).toISOString()
  return {
    slug: 'blind_rage',
    direction: 'buy',
    qty: 1,
    rank: 3,
    unitEq,
    platEq: unitEq,
    mixed: false,
    pkgItems: [],
    at,
    matchedAt: at,
    ...extra,
  }
}

const deals = [deal(0, 10), deal(6, 30, { qty: 2, mixed: true }), deal(12, 20)]
const chart = () => mount(PriceChart, { props: { deals, filterLabel: '', hasRank: true }, attachTo: document.body })
const resetShown = (view: ReturnType<typeof chart>) => view.findAll('button').some((button) => button.text() === '复位')

describe('price chart', () => {
  it('offers 复位 once the wheel has zoomed, and a press or a double-click returns to the whole span', async () => {
    const view = chart()
    expect(resetShown(view)).toBe(false)
    await view.find('svg').trigger('wheel', { deltaY: -100 })
    expect(resetShown(view)).toBe(true)
    await view
      .findAll('button')
      .find((button) => button.text() === '复位')!
      .trigger('click')
    expect(resetShown(view)).toBe(false)

    await view.find('svg').trigger('wheel', { deltaY: -100 })
    await view.find('svg').trigger('dblclick')
    expect(resetShown(view)).toBe(false)
    view.unmount()
  })

  it("shows the nearest deal's price, rank, quantity, package and side on a click", async () => {
    const view = chart()
    // The box has no size here, so the pointer sits at the plot's left edge: the first deal.
    await view.find('svg').trigger('click', { clientX: 0 })
    expect(view.find('.price-chart__tip').text()).toMatch(/^10p等级 3买单/)
    expect(view.find('.price-chart__tip').text()).not.toContain('含物品')
    view.unmount()
  })
})
