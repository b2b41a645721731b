// The post dialog's form: its state, what an order being edited fills in, and the checks and
// payload of a submit, in the order the dialog makes them.
import { isKnownSlug, maxRankOf, slugFromInput, type TradeCatalog } from './shared'
import type { PostItem, Scheme } from './trade_rules'
import type { Direction, TermItem, TradeOrder, TradeTerms } from './trade_types'

export interface PostForm {
  dir: Direction
  qty: number
  plat: number
  mixPlat: number
  visible: boolean
  subjectRank: string
  items: PostItem[]
  scheme: Scheme
}

export function blankForm(dir: Direction = 'sell'): PostForm {
  return { dir, qty: 1, plat: 0, mixPlat: 0, visible: true, subjectRank: '', items: [], scheme: 'plat' }
}

export function formOf(order: TradeOrder, nameOf: (slug: string) => string): PostForm {
  const { terms } = order
  const plat = terms.base ?? terms.plat
  const items = terms.items.map((item) => ({ q: nameOf(item.slug), slug: item.slug, qty: item.qty, rank: item.rank ?? null }))
  return {
    dir: order.direction,
    qty: order.qty,
    plat,
    mixPlat: terms.base !== undefined ? terms.plat : 0,
    visible: order.visible !== false,
    subjectRank: order.subjectRank === null ? '' : String(order.subjectRank),
    items,
    scheme: plat > 0 && items.length ? 'mixed' : plat > 0 ? 'plat' : 'barter',
  }
}

/** The form after a change of scheme or direction. */
export function withScheme(form: PostForm, scheme: Scheme): PostForm {
  if (scheme === 'plat') return { ...form, scheme, items: [] }
  if (scheme === 'barter') return { ...form, scheme, plat: 0, mixPlat: 0 }
  return { ...form, scheme, items: form.items.slice(0, 5) }
}
export function withDirection(form: PostForm, dir: Direction): PostForm {
  return dir === 'buy' ? { ...form, dir, scheme: 'plat', items: [] } : { ...form, dir }
}

const clampRank = (rank: number, most: number) => Math.min(most, Math.max(0, Math.trunc(rank)))

export type Submit = { error: string } | { terms: TradeTerms; subjectRank: number | null }

/** Checks and terms of a full (not locked) submit. */
export function submitOf(form: PostForm, subject: string, catalog: TradeCatalog): Submit {
  const items: TermItem[] = []
  for (const entry of form.items) {
    const slug = entry.slug || slugFromInput(catalog, entry.q)
    if (!slug) continue
    if (!isKnownSlug(catalog, slug)) return { error: `未找到物品「${slug}」，请从联想列表选择` }
    const item: TermItem = { slug, qty: Number.isFinite(entry.qty) && entry.qty > 0 ? entry.qty : 1 }
    const most = maxRankOf(catalog, slug)
    if (entry.rank !== null && most !== null) item.rank = clampRank(entry.rank, most)
    items.push(item)
  }
  const sell = form.dir === 'sell'
  let terms: TradeTerms
  if (sell && form.scheme === 'mixed') terms = { plat: form.mixPlat, items, base: form.plat }
  else if (sell && form.scheme === 'barter') terms = { plat: 0, items }
  else terms = { plat: form.plat, items: form.scheme === 'plat' || !sell ? [] : items }

  if (!sell && !(form.plat > 0)) return { error: '买单要填白金出价' }
  if (form.scheme === 'plat' && !(form.plat > 0)) return { error: '纯白金方案要填白金数量' }
  if (form.scheme === 'barter' && !items.length) return { error: '纯换物方案至少要加一件物品' }
  if (sell && form.scheme === 'mixed') {
    if (!items.length) return { error: '混合抵价要加至少一件抵价物品' }
    if (!(form.mixPlat > 0)) return { error: '要填混合价（抵后白金）' }
    if (!(form.plat > form.mixPlat)) return { error: '混合价须低于纯白金一口价——不然买家没理由给物品' }
  }
  const most = terms.plat > 0 ? 5 : 6
  if (terms.items.length > most) return { error: `交易格子最多 6 格：白金占 1 格，物品最多 ${most} 件` }

  const subjectMost = maxRankOf(catalog, subject)
  const typed = form.subjectRank.trim()
  const subjectRank = subjectMost === null || typed === '' || !Number.isFinite(Number(typed)) ? null : clampRank(Number(typed), subjectMost)
  return { terms, subjectRank }
}
