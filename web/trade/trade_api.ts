// The service's item-market paths: the only module that names them. Every path parameter and
// query value goes through one encoder.
import { api } from '../account/api'
import type {
  TradeBook,
  TradeDeal,
  TradeFeed,
  TradeMine,
  TradeOrder,
  TradeOrderInput,
  TradeTax,
  TradeTerms,
  TraderProfileInfo,
} from './trade_types'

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

export interface OrderChanges {
  qty?: number
  terms?: TradeTerms
  visible?: boolean
  subjectRank?: number | null
}

const enc = encodeURIComponent
const orderPath = (id: string, tail = '') => `/api/trade/orders/${enc(id)}${tail}`
const claimBody = (claimId?: string) => (claimId ? { claimId } : {})

export const trade = {
  /** The figures of the slugs the service's catalogue knows; an empty list asks nothing. */
  stats: (slugs: readonly string[]): Promise<TradeStatsAnswer> =>
    slugs.length
      ? api.get<TradeStatsAnswer>(`/api/trade/stats?${new URLSearchParams({ slugs: slugs.join(',') })}`)
      : Promise.resolve({ stats: {} }),
  book: (slug: string) => api.get<TradeBook>(`/api/trade/book?slug=${enc(slug)}`),
  market: () => api.get<TradeFeed>('/api/trade/market'),
  deals: (slug: string) => api.get<{ deals: TradeDeal[] }>(`/api/trade/deals?slug=${enc(slug)}`),
  taxes: (slugs: readonly string[]) => api.get<{ taxes: Record<string, TradeTax> }>(`/api/trade/tax?slugs=${slugs.map(enc).join(',')}`),
  mine: () => api.get<TradeMine>('/api/trade/mine'),
  profile: (ident: string) => api.get<TraderProfileInfo>(`/api/user/${enc(ident)}`),
  create: (input: TradeOrderInput) => api.post<TradeOrder>('/api/trade/orders', input),
  update: (id: string, changes: OrderChanges) => api.put<TradeOrder>(orderPath(id), changes),
  cancel: (id: string) => api.del<unknown>(orderPath(id)),
  deal: (id: string, qty?: number, opt?: 'base' | 'mixed' | null) =>
    api.post<TradeOrder>(orderPath(id, '/deal'), { ...(qty !== undefined ? { qty } : {}), ...(opt ? { opt } : {}) }),
  release: (id: string, claimId?: string) => api.post<TradeOrder>(orderPath(id, '/release'), claimBody(claimId)),
  done: (id: string, claimId?: string) => api.post<TradeOrder>(orderPath(id, '/done'), claimBody(claimId)),
}
