// The service's item-market paths. For now the figures per item that the price dictionary
// shows beside the outside market's quotes.
import { api } from '../account/api'

/** One item's open orders on the service's own market: cheapest sell, dearest buy (0 without any), and their counts. */
export interface SlugMarketStats {
  sellLow: number
  buyHigh: number
  sellCount: number
  buyCount: number
}

export interface TradeStatsAnswer {
  stats: Record<string, SlugMarketStats>
}

export const trade = {
  /** The figures of the slugs the service's catalogue knows; an empty list asks nothing. */
  stats: (slugs: readonly string[]): Promise<TradeStatsAnswer> =>
    slugs.length
      ? api.get<TradeStatsAnswer>(`/api/trade/stats?${new URLSearchParams({ slugs: slugs.join(',') })}`)
      : Promise.resolve({ stats: {} }),
}
