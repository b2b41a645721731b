// The market's records as the service sends them; every id is text.

export type Presence = 'online' | 'busy' | 'away' | 'offline'
export type Direction = 'sell' | 'buy'

import type { WornTitle } from '../account/titles'
import type { RivenDeal, RivenFlake, RivenListing } from './riven_estimate'

export type NameplateTitle = WornTitle

export interface TraderRef {
  id: string
  name: string
  title: NameplateTitle | null
  presence: Presence | string
  badge: string
}

export interface TermItem {
  slug: string
  qty: number
  rank?: number | null
}

export interface TradeTerms {
  plat: number
  items: TermItem[]
  base?: number
}

export interface TradeClaim {
  id: string
  takerName: string
  qty: number
  matchedUntil: string
  opt: 'base' | 'mixed' | null
}

export interface TradeOrder {
  id: string
  slug: string
  direction: Direction
  qty: number
  claimedQty: number
  terms: TradeTerms
  platEq: number | null
  visible: boolean
  pending: boolean
  subjectRank: number | null
  status: 'open' | 'matched' | 'done'
  owner: TraderRef
  claims?: TradeClaim[]
  viewerRole?: 'owner' | 'taker'
  counterparty?: { name: string }
  rarity?: string
}

export interface TradeDeal {
  slug: string
  direction: Direction
  qty: number
  rank: number | null
  unitEq: number
  platEq: number
  mixed: boolean
  pkgItems: TermItem[]
  at: string
  matchedAt: string
  role?: 'sold' | 'bought'
  counterparty?: string
}

export interface TradeFlake {
  id: string
  orderId: string
  slug: string
  qty: number
  direction: Direction
  opt: string | null
  taker: { id: string; name: string }
  matchedAt: string
  at: string
}

export interface TradeRankStats {
  rank: number | null
  n: number
  avg: number
  med: number
  min: number
  max: number
}

export interface TradeStats {
  deals30d: number
  avgDealEq: number
  medDealEq: number
  minDealEq: number
  maxDealEq: number
  lastDealAt: string | null
  byRank: TradeRankStats[]
}

export interface TradeItemMeta {
  nameEn: string
  tags: string[]
  rarity: string | null
  masteryRank: number | null
  maxRank: number | null
  ducats: number
  tradeTax: number | null
  tradeTaxEst: number | null
}

export interface TradeBook {
  sell: TradeOrder[]
  buy: TradeOrder[]
  stats: TradeStats
  item: TradeItemMeta
}

export interface TradeFeed {
  feed: { sell: TradeOrder[]; buy: TradeOrder[] }
  totals: { orders: number; items: number }
}

export interface TradeMine {
  orders: TradeOrder[]
  deals: TradeDeal[]
  flakes: TradeFlake[]
}

export interface TradeTax {
  tax: number
  est: boolean
}

export interface TradeOrderInput {
  slug: string
  qty: number
  direction: Direction
  terms: TradeTerms
  visible: boolean
  subjectRank: number | null
}

export interface LedgerEntry {
  delta: number
  reason: string
  at: string
  after: number
}

export interface TraderProfileInfo {
  user: { id: string; name: string; title: NameplateTitle | null; presence: Presence | string; joinedAt: string }
  credit: { score: number; badge: string; ledger: LedgerEntry[] }
  stats: { deals: number; openOrders: number; flakes: number }
  orders: TradeOrder[]
  deals: TradeDeal[]
  flakes: TradeFlake[]
  rivens: RivenListing[]
  rivenDeals: RivenDeal[]
  rivenFlakes: RivenFlake[]
}
