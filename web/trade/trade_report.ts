// What a market report names and sends: an order, or a failed claim on an order or a riven,
// becomes one target; its context and the user's text go out as one detail of at most 500 characters.
import { MAX_REPORT_DETAIL } from '../team/room_report'
import type { TradeFlake, TradeOrder } from './trade_types'

export { MAX_REPORT_DETAIL }

export const TRADE_REPORT_REASONS = [
  { value: 'trade_scam', label: '交易纠纷 / 疑似诈骗' },
  { value: 'spam_ads', label: '刷屏广告' },
  { value: 'other', label: '其他' },
] as const

/** The reported thing: an order, or what a failed claim leaves behind, and the person reported. */
export interface ReportTarget {
  id: string
  slug: string
  qty: number
  owner: { id: string; name: string }
  context: string
}

/** What a riven flake tells a report: who undid the claim and on which listing. */
export interface RivenFlakeFacts {
  id: string
  listingId?: string | null
  weaponSlug?: string | null
  flakedBy: string
  seller: { id: string; name: string }
  taker: { id: string; name: string }
}

export function orderReportTarget(order: TradeOrder): ReportTarget {
  return {
    id: order.id,
    slug: order.slug,
    qty: order.qty,
    owner: { id: order.owner.id, name: order.owner.name },
    context: `集市挂单 ${order.id}`,
  }
}

/** A claimer who let a claim on the user's order go. */
export function flakeReportTarget(flake: TradeFlake): ReportTarget {
  return {
    id: flake.orderId,
    slug: flake.slug,
    qty: flake.qty,
    owner: { ...flake.taker },
    context: flake.direction === 'sell' ? '认领失约·卖单' : '认领失约·买单',
  }
}

/** The person who flaked on a riven claim: the seller who withdrew, else the claimer who released. */
export function rivenFlakePerson(flake: RivenFlakeFacts): { id: string; name: string } {
  return flake.flakedBy === 'seller' ? flake.seller : flake.taker
}

export function rivenFlakeReportTarget(flake: RivenFlakeFacts): ReportTarget {
  const bySeller = flake.flakedBy === 'seller'
  return {
    id: flake.listingId || flake.id,
    slug: flake.weaponSlug || 'riven',
    qty: 1,
    owner: { ...rivenFlakePerson(flake) },
    context: bySeller ? '紫卡认领失约·卖家撤单' : '紫卡认领失约·买家解除',
  }
}

const length = (text: string) => Array.from(text).length
const reportPrefix = (target: ReportTarget) => `【${target.context}】${target.slug} ×${target.qty} · `

/** How many characters of the user's own text fit beside the target's prefix. */
export function reportTextRoom(target: ReportTarget): number {
  return Math.max(0, MAX_REPORT_DETAIL - length(reportPrefix(target)))
}

/** The detail as sent: the prefix and the trimmed text, cut so that the whole stays within the limit. */
export function reportDetail(target: ReportTarget, text: string): string {
  const kept = Array.from(text.trim()).slice(0, reportTextRoom(target)).join('')
  return reportPrefix(target) + kept
}
