// The market's formatting helpers, shared by every trade page, over the catalogue and the relic
// rewards (both loaded through the relic store).
import type { CatalogItem } from '../relics/catalog'
import type { RewardEntry } from '../relics/reward_index'
import type { TradeTerms } from './trade_types'

/** What the helpers read of the loaded tables. */
export interface TradeCatalog {
  items: readonly CatalogItem[]
  bySlug: ReadonlyMap<string, CatalogItem>
  rewards: Iterable<RewardEntry>
}

export const TRADE_REFRESH_MS = 60000
export const TRADE_LIVE_DEBOUNCE_MS = 400
export const ARM_CONFIRM_MS = 2500
export const PLAT_TAX_CREDITS = 500
export const TRADE_WINDOW_SLOTS = 6
export const QTY_MAX = 99
export const SLUG_PATTERN = /^[a-z0-9_]+$/

function rewardOf(catalog: TradeCatalog, slug: string): RewardEntry | undefined {
  for (const reward of catalog.rewards) if (reward.slug === slug) return reward
  return undefined
}

export function itemNameOf(catalog: TradeCatalog, slug: string): string {
  return rewardOf(catalog, slug)?.name || catalog.bySlug.get(slug)?.name || slug
}

export function rankLabel(rank: number | null | undefined): string {
  return rank === null || rank === undefined ? '不限等级' : `等级 ${rank}`
}

export function presenceLabel(presence: unknown): string {
  if (presence === 'busy') return '忙碌'
  if (presence === 'away') return '离开'
  if (presence === 'offline') return '离线'
  return '在线'
}

export function fmtPlat(value: number | null | undefined): string {
  if (value === null || value === undefined || !(value > 0)) return '—'
  return `${Math.round(value * 100) / 100}p`
}

export function fmtThousands(value: number | null | undefined): string {
  if (!value) return ''
  return value.toLocaleString('en-US')
}

export function fmtTradeTime(value: string | number | Date): string {
  return new Date(value).toLocaleString('zh-CN', { month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit' })
}

const RARITY_WORDS: Record<string, string> = { common: '常见', uncommon: '优良', rare: '稀有', legendary: '传说', peculiar: '特殊' }
export function rarityLabel(rarity: unknown): string {
  return typeof rarity === 'string' ? (RARITY_WORDS[rarity] ?? '') : ''
}

const CATEGORY_TAGS: [string, string][] = [
  ['arcane_enhancement', '赋能'],
  ['blueprint', '蓝图'],
  ['relic', '遗物'],
  ['mod', 'MOD'],
  ['set', '套装'],
  ['prime', 'Prime'],
  ['weapon', '武器'],
  ['warframe', '战甲'],
  ['companion', '同伴'],
]
export function itemCategoryLabel(tags: readonly string[] | undefined): string {
  return CATEGORY_TAGS.find(([tag]) => tags?.includes(tag))?.[1] ?? '物品'
}

export function orderKindText(direction: string, terms: TradeTerms): string {
  if (direction === 'buy') return '出价'
  if (terms.plat > 0 && terms.items.length) return '混合价'
  if (terms.items.length) return '以物易物'
  return '纯白金'
}

export function hasBaseOffer(terms: TradeTerms): boolean {
  return (terms.base ?? 0) > 0 && terms.items.length > 0
}

export function maxRankOf(catalog: TradeCatalog, slug: string): number | null {
  const rank = catalog.bySlug.get(slug)?.maxRank
  return typeof rank === 'number' && Number.isFinite(rank) ? rank : null
}

export function masteryRankOf(catalog: TradeCatalog, slug: string): number | null {
  const rank = catalog.bySlug.get(slug)?.masteryRank
  return typeof rank === 'number' && rank > 0 ? rank : null
}

export function searchTradeItems(catalog: TradeCatalog, query: string, limit = 12): CatalogItem[] {
  const q = query.trim().toLowerCase()
  if (!q) return catalog.items.slice(0, limit)
  const out: CatalogItem[] = []
  for (const item of catalog.items) {
    if (item.slug.includes(q) || item.name.toLowerCase().includes(q) || item.names.some((alias) => alias.toLowerCase().includes(q))) {
      out.push(item)
      if (out.length === limit) break
    }
  }
  return out
}

export function slugFromInput(catalog: TradeCatalog, text: string): string {
  const t = text.trim().toLowerCase()
  const found = catalog.items.find(
    (item) => item.slug === t || item.name.toLowerCase() === t || item.names.some((alias) => alias.toLowerCase() === t),
  )
  return found?.slug ?? t
}

export function isKnownSlug(catalog: TradeCatalog, slug: string): boolean {
  return catalog.bySlug.has(slug) || rewardOf(catalog, slug) !== undefined
}

export function creditBadgeLabel(badge: unknown): string {
  if (badge === 'good') return '良好'
  if (badge === 'fair') return '一般'
  return '较差'
}

export function tradeSlotsOf(catalog: TradeCatalog, slug: string): number {
  if (!slug.endsWith('_set')) return 1
  const prefix = `${slug.slice(0, -'_set'.length)}_`
  let parts = 0
  for (const reward of catalog.rewards) if (reward.slug.startsWith(prefix) && reward.slug !== slug) parts += 1
  return parts || 4
}

export function tradeTimeAgo(time: string | number | Date, now = Date.now()): string {
  const s = Math.max(0, (now - new Date(time).getTime()) / 1000)
  if (s < 60) return '刚刚'
  if (s < 3600) return `${Math.floor(s / 60)}分钟前`
  if (s < 86400) return `${Math.floor(s / 3600)}小时前`
  return `${Math.floor(s / 86400)}天前`
}

/** The time left on a claim: "剩 <h>h<mm>m", or "超时结算中…" once passed. */
export function matchedUntilText(until: string, now = Date.now()): string {
  const left = new Date(until).getTime() - now
  if (!(left > 0)) return '超时结算中…'
  const minutes = Math.floor(left / 60000)
  return `剩 ${Math.floor(minutes / 60)}h${String(minutes % 60).padStart(2, '0')}m`
}

/** A link to a trader's page: the id when known, else the name, encoded. */
export function traderLink(owner: { id?: string; name: string }): string {
  return `/user/${encodeURIComponent(owner.id || owner.name)}`
}
