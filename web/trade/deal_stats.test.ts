import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import DealStats from './DealStats.vue'
import { chartDeals, dealFigures, pressRank, rankTabs } from './deal_stats'
import { testCatalog } from './trade_test_catalog'
import type { TradeDeal, TradeStats } from './trade_types'

const START = Date.UTC(2026, 11, 1)

function deal(minute: number, rank: number | null, unitEq = 20): TradeDeal {
  const at = new Date(START + minute * 60_000).toISOString()
  return { slug: 'blind_rage', direction: 'sell', qty: 1, rank, unitEq, platEq: unitEq, mixed: false, pkgItems: [], at, matchedAt: at }
}

const stats: TradeStats = {
  deals30d: 30,
  avgDealEq: 25,
  medDealEq: 24,
  minDealEq: 10,
  maxDealEq: 40,
  lastDealAt: new Date(START).toISOString(),
  byRank: [
    { rank: null, n: 2, avg: 11, med: 11, min: 10, max: 12 },
    { rank: 10, n: 25, avg: 30, med: 29, min: 20, max: 40 },
    { rank: 0, n: 3, avg: 15, med: 15, min: 14, max: 16 },
  ],
}

// Newest first, as the service answers: 25 deals at rank 10 and three at rank 0.
const deals = [...Array.from({ length: 25 }, (_, i) => deal(100 - i, 10, 20 + i)), deal(3, 0), deal(2, 0), deal(1, 0)]

describe('deal statistics', () => {
  it('orders the rank tabs by rank with the unranked row last, and a press on the chosen tab returns to all', () => {
    expect(rankTabs(stats).map((row) => row.rank)).toEqual([0, 10, null])
    expect(pressRank(null, 10)).toEqual({ rank: 10 })
    expect(pressRank({ rank: 10 }, 10)).toBeNull()
    expect(pressRank({ rank: 10 }, null)).toEqual({ rank: null })
  })

  it('charts the newest 20 deals of the chosen rank, oldest first', () => {
    const charted = chartDeals(deals, { rank: 10 })
    expect(charted).toHaveLength(20)
    expect(charted[0].at).toBe(deal(81, 10).at)
    expect(charted.at(-1)!.at).toBe(deal(100, 10).at)
    expect(chartDeals(deals, { rank: 0 }).map((found) => found.at)).toEqual([deal(1, 0).at, deal(2, 0).at, deal(3, 0).at])
  })

  it("takes a rank's figures from its row and its last deal", () => {
    expect(dealFigures(stats, deals, { rank: 0 })).toEqual({ n: 3, avg: 15, med: 15, min: 14, max: 16, lastAt: deal(3, 0).at })
    expect(dealFigures(stats, deals, null)).toMatchObject({ n: 30, avg: 25, lastAt: stats.lastDealAt })
    expect(dealFigures(stats, [], { rank: 5 })).toEqual({ n: 0, avg: null, med: null, min: null, max: null, lastAt: null })
  })

  it('switches the figures, chart and list with the tabs, and back on a second press', async () => {
    const view = mount(DealStats, { props: { stats, deals, hasRank: true, catalog: testCatalog() } })
    const tab = (label: string) => view.findAll('[role=tab]').find((button) => button.text().startsWith(label))!
    expect(view.find('figcaption').text()).toContain('成交价历史波动 (最近 20 笔)')

    await tab('等级 10').trigger('click')
    expect(view.find('.stats__figures').text()).toContain('30天成交·等级 1025单')
    expect(view.find('figcaption').text()).toContain('(最近 20 笔 · 等级 10)')
    const rows = view.findAll('.stats__list li')
    expect(rows).toHaveLength(20)
    expect([rows[0].text(), rows[19].text()]).toEqual([expect.stringContaining('20p'), expect.stringContaining('39p')])

    await tab('等级 10').trigger('click')
    expect(tab('全部').attributes('aria-selected')).toBe('true')
    expect(view.find('.stats__figures').text()).toContain('30天成交30单')
  })

  it('says so when the chosen rank has no deals', async () => {
    const view = mount(DealStats, { props: { stats, deals: [], hasRank: true, catalog: testCatalog() } })
    expect(view.text()).toContain('本站暂无成交记录——第一笔会出现在这里')
    await view
      .findAll('[role=tab]')
      .find((button) => button.text().startsWith('等级 0'))!
      .trigger('click')
    expect(view.text()).toContain('等级 0暂无成交记录')
    expect(view.find('svg').exists()).toBe(false)
  })
})
