// The statistics tab of an item: the service's 30-day figures, one tab per rank, and the
// newest deals of the chosen rank for the chart and the list.
import type { TradeDeal, TradeRankStats, TradeStats } from './trade_types'

export const CHART_DEALS = 20

/** The chosen rank tab; null for "全部". */
export type RankChoice = { rank: number | null } | null

export interface DealFigures {
  n: number
  avg: number | null
  med: number | null
  min: number | null
  max: number | null
  lastAt: string | null
}

/** The rank rows in rank order, the row without a rank last. */
export function rankTabs(stats: TradeStats | null): TradeRankStats[] {
  const rows = [...(stats?.byRank ?? [])]
  return rows.sort((x, y) => (x.rank ?? Infinity) - (y.rank ?? Infinity))
}

/** A press on the chosen tab returns to "全部". */
export function pressRank(chosen: RankChoice, rank: number | null): RankChoice {
  return chosen !== null && chosen.rank === rank ? null : { rank }
}

const timeOf = (deal: TradeDeal): number => new Date(deal.at).getTime()

/** The newest deals of the choice, oldest first, as the chart draws them. */
export function chartDeals(deals: readonly TradeDeal[], chosen: RankChoice): TradeDeal[] {
  const picked = chosen === null ? [...deals] : deals.filter((deal) => deal.rank === chosen.rank)
  return picked.sort((x, y) => timeOf(x) - timeOf(y)).slice(-CHART_DEALS)
}

export function dealFigures(stats: TradeStats | null, deals: readonly TradeDeal[], chosen: RankChoice): DealFigures {
  if (chosen === null) {
    return {
      n: stats?.deals30d ?? 0,
      avg: stats?.avgDealEq ?? null,
      med: stats?.medDealEq ?? null,
      min: stats?.minDealEq ?? null,
      max: stats?.maxDealEq ?? null,
      lastAt: stats?.lastDealAt ?? null,
    }
  }
  const row = stats?.byRank.find((entry) => entry.rank === chosen.rank)
  const last = chartDeals(deals, chosen).at(-1)
  return {
    n: row?.n ?? 0,
    avg: row?.avg ?? null,
    med: row?.med ?? null,
    min: row?.min ?? null,
    max: row?.max ?? null,
    lastAt: last?.at ?? null,
  }
}
