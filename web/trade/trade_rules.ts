// The market pages' decisions as pure functions: the outside-quote comparison, tax tiers and
// amounts, the claim and post arithmetic, and the two small timers every row and page share.
import type { Quote } from '../relics/quote'
import { hasBaseOffer, PLAT_TAX_CREDITS, TRADE_WINDOW_SLOTS } from './shared'
import type { TradeOrder, TradeTerms } from './trade_types'

/** The lowest outside sell sample above 0, else 0. */
export function outsideLow(quote: Quote | undefined): number {
  const prices = (quote?.samples ?? []).map((sample) => sample.price).filter((price) => price > 0)
  return prices.length ? Math.min(...prices) : 0
}

/** The lowest worth above 0 among the book's sell orders, else 0. */
export function siteLow(sell: readonly TradeOrder[]): number {
  const worths = sell.map((order) => order.platEq ?? 0).filter((worth) => worth > 0)
  return worths.length ? Math.min(...worths) : 0
}

/** The comparison's text; its arrow is an icon chosen by the tone (no symbol characters in the interface). */
export interface QuoteComparison {
  text: string
  tone: 'bargain' | 'over' | 'even'
}

export function quoteComparison(site: number, quotePrice: number): QuoteComparison | null {
  if (!(site > 0 && quotePrice > 0)) return null
  const spread = Math.round((site - quotePrice) * 100) / 100
  if (Math.abs(spread) < 0.5) return { text: '与 WFM 持平', tone: 'even' }
  if (spread < 0) return { text: `站内比 WFM 低 ${Math.abs(spread)}p · 捡漏价`, tone: 'bargain' }
  return { text: `站内比 WFM 高 ${spread}p`, tone: 'over' }
}

export function taxTier(rarity: string | null | undefined, tax: number | null | undefined): string {
  if (rarity) return rarity
  const t = tax ?? 0
  if (t >= 1_000_000) return 'legendary'
  if (t >= 8000) return 'rare'
  if (t >= 4000) return 'uncommon'
  return 'common'
}

/** The tax the claimer pays for n units, on what the claimer receives. */
export function claimTax(order: TradeOrder, n: number, opt: 'base' | 'mixed' | null, taxOf: (slug: string) => number): number {
  if (order.direction === 'sell') return taxOf(order.slug) * n
  const base = opt === 'base' && order.terms.base ? order.terms.base : undefined
  const plat = base ?? order.terms.plat ?? 0
  const items = opt === 'base' ? [] : order.terms.items
  return Math.round(plat * n) * PLAT_TAX_CREDITS + items.reduce((sum, item) => sum + taxOf(item.slug) * item.qty * n, 0)
}

export function claimKindLabel(terms: TradeTerms): string {
  if (hasBaseOffer(terms)) return '折扣抵价单'
  if (terms.plat > 0 && terms.items.length) return '混合价'
  if (terms.items.length) return '以物易物'
  return '纯白金'
}

export function claimQtyError(qty: number, available: number): string | null {
  return qty < 1 || qty > available ? `认领数量需在 1 ~ ${available} 之间` : null
}

export type Scheme = 'plat' | 'barter' | 'mixed'

export interface PostItem {
  q: string
  slug: string
  qty: number
  rank: number | null
}

/** Tax per unit the poster receives. */
export function postTax(
  dir: 'sell' | 'buy',
  scheme: Scheme,
  plat: number,
  mixPlat: number,
  subject: string,
  items: readonly PostItem[],
  taxOf: (slug: string) => number,
): number {
  const itemTax = items.reduce((sum, item) => sum + taxOf(item.slug) * (item.qty || 1), 0)
  if (dir === 'buy') return taxOf(subject)
  if (scheme === 'plat') return Math.round(plat) * PLAT_TAX_CREDITS
  if (scheme === 'mixed') return Math.round(mixPlat) * PLAT_TAX_CREDITS + itemTax
  return itemTax
}

export function slotMeter(scheme: Scheme, items: readonly PostItem[], slotsOf: (slug: string) => number): { used: number; free: number } {
  const used = (scheme === 'barter' ? 0 : 1) + items.reduce((sum, item) => sum + (item.slug ? slotsOf(item.slug) : 1), 0)
  return { used, free: Math.max(0, TRADE_WINDOW_SLOTS - used) }
}

/** One quantity more, never past the most an order may hold. */
export function bumpedQty(qty: number, most = 99): number | null {
  return qty + 1 > most ? null : qty + 1
}

/** Two-click arming: a key acts on its second click within `windowMs`; arming another key replaces it. */
export function createArm(windowMs: number, now: () => number = Date.now) {
  let armed: { key: string; at: number } | null = null
  return {
    click(key: string): boolean {
      const t = now()
      if (armed && armed.key === key && t - armed.at <= windowMs) {
        armed = null
        return true
      }
      armed = { key, at: t }
      return false
    },
    armedKey: (): string | null => (armed && now() - armed.at <= windowMs ? armed.key : null),
  }
}

/** Bursts of live events become one run of `fire`, `waitMs` after the first; the last non-empty slug is kept. */
export function createLiveDebounce(waitMs: number, fire: (slug: string) => void) {
  let timer: ReturnType<typeof setTimeout> | null = null
  let slug = ''
  return {
    push(next: string) {
      if (next) slug = next
      if (timer) return
      timer = setTimeout(() => {
        timer = null
        const kept = slug
        slug = ''
        fire(kept)
      }, waitMs)
    },
    stop() {
      if (timer) clearTimeout(timer)
      timer = null
    },
  }
}
