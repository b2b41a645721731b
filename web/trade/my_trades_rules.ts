// The personal shelves' decisions as pure functions: which orders stand on them, a column's
// bulk visibility change, and how long a claim lasted before it was let go.
import type { RivenDeal } from './riven_estimate'
import type { Direction, TradeDeal, TradeOrder } from './trade_types'

const isStanding = (order: TradeOrder) => order.status === 'open' || order.status === 'matched'

/** The orders on the shelf: open or fully claimed, and only the viewer's own unless on a profile. */
export function shelfOrders(orders: readonly TradeOrder[], ownerOnly: string | null): TradeOrder[] {
  return orders.filter((order) => isStanding(order) && (ownerOnly === null || order.owner.id === ownerOnly))
}

/** The standing orders the viewer claimed, or that have claims on them. */
export function claimOrders(orders: readonly TradeOrder[]): TradeOrder[] {
  return orders.filter((order) => isStanding(order) && (order.viewerRole === 'taker' || (order.claims?.length ?? 0) > 0))
}

export interface ShelfColumn {
  orders: TradeOrder[]
  visible: number
  hidden: number
}

/** One direction's orders, the visible ones first. */
export function shelfColumn(orders: readonly TradeOrder[], direction: Direction): ShelfColumn {
  const side = orders.filter((order) => order.direction === direction)
  const shown = side.filter((order) => order.visible)
  const hidden = side.filter((order) => !order.visible)
  return { orders: [...shown, ...hidden], visible: shown.length, hidden: hidden.length }
}

/** The orders whose visibility a "show all" or "hide all" must change. */
export function visibilityChanges(orders: readonly TradeOrder[], visible: boolean): TradeOrder[] {
  return orders.filter((order) => order.visible !== visible)
}

/** The time between a claim and its release, in whole minutes, hours or days; "—" without a claim time. */
export function claimDurationText(claimedAt: string | null | undefined, releasedAt: string): string {
  if (!claimedAt) return '—'
  const span = new Date(releasedAt).getTime() - new Date(claimedAt).getTime()
  const m = Math.max(0, Math.floor(span / 60000) || 0)
  if (m < 60) return `${m} 分钟`
  if (m < 1440) return `${Math.floor(m / 60)} 小时 ${m % 60} 分`
  const h = Math.floor(m / 60)
  return `${Math.floor(h / 24)} 天 ${h % 24} 小时`
}

/** One row of the deals table: an item deal, or a riven deal read as a sale of one unit at its price. */
export interface DealLine {
  role: 'sold' | 'bought'
  name: string
  slug: string
  qty: number
  platEq: number
  unitEq: number
  counterparty: string
  at: string
  /** The item deal behind the row; a riven row has none and opens no detail. */
  deal: TradeDeal | null
}

export interface DealNames {
  item: (deal: TradeDeal) => string
  family: (family: string) => string
}

const timeOf = (at: string) => new Date(at).getTime() || 0

/** Item and riven deals together, newest first. */
export function dealLines(deals: readonly TradeDeal[], rivenDeals: readonly RivenDeal[], names: DealNames): DealLine[] {
  const items = deals.map(
    (deal): DealLine => ({
      role: deal.role === 'bought' ? 'bought' : 'sold',
      name: names.item(deal),
      slug: deal.slug,
      qty: deal.qty,
      platEq: deal.platEq,
      unitEq: deal.unitEq,
      counterparty: deal.counterparty ?? '',
      at: deal.at,
      deal,
    }),
  )
  const rivens = rivenDeals.map(
    (deal): DealLine => ({
      role: deal.role === 'bought' ? 'bought' : 'sold',
      name: `紫卡 ${names.family(deal.weaponFamily)}`,
      slug: deal.weaponSlug,
      qty: 1,
      platEq: deal.price,
      unitEq: deal.price,
      counterparty: deal.counterparty ?? '',
      at: deal.at,
      deal: null,
    }),
  )
  return [...items, ...rivens].sort((a, b) => timeOf(b.at) - timeOf(a.at))
}

/** Where a counterparty's name leads: their public page, or nowhere when hidden ("***") or missing. */
export function counterpartyLink(name: string | null | undefined): string | null {
  return name && name !== '***' ? `/user/${encodeURIComponent(name)}` : null
}

/** The first characters of an id as the flake details show it. */
export const shortId = (id: string | null | undefined) => (id ? `#${id.slice(0, 8)}` : '—')
