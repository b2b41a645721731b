// The rows of the price dictionary: its categories, the rows of each tab and the tab counts.
// The first tab lists the relic rewards the market catalogue knows; the others list catalogue
// items by their tags.
import type { CatalogItem } from './catalog'
import { rarityTier } from './format'
import { nameKey } from './names'
import type { RewardEntry } from './reward_index'

export const PRICE_CATEGORIES = [
  { key: 'prime', label: '部件行情' },
  { key: 'set', label: 'Prime 套装' },
  { key: 'mod', label: 'MOD' },
  { key: 'arcane', label: '赋能' },
  { key: 'sculpture', label: '雕塑' },
  { key: 'relic', label: '完整核桃' },
  { key: 'misc', label: '其他' },
] as const

export type PriceCategory = (typeof PRICE_CATEGORIES)[number]['key']

export const ERA_TAG_LABELS: Readonly<Record<string, string>> = {
  lith: '古纪',
  meso: '前纪',
  neo: '中纪',
  axi: '后纪',
  requiem: '安魂',
  omnia: '全能',
}

export interface PriceRow {
  key: string
  slug: string
  name: string
  nameEn: string
  ducats: number
  tierLabel: string
  tierCls: string
  badges: string[]
  relics: string[]
  detailTo: string
  sortName: string
}

/** The first rule that holds, in this order. */
export function categoryOf(tags: readonly string[]): PriceCategory {
  const has = (tag: string) => tags.includes(tag)
  if (has('arcane_enhancement')) return 'arcane'
  if (has('ayatan_sculpture')) return 'sculpture'
  if (has('relic')) return 'relic'
  if (has('mod')) return 'mod'
  if (has('prime') && has('set')) return 'set'
  if (has('prime')) return 'prime'
  return 'misc'
}

const CATALOG_TIERS: Readonly<Record<string, { label: string; cls: string }>> = {
  legendary: { label: '传说', cls: 'tier-gold' },
  rare: { label: '稀有', cls: 'tier-gold' },
  uncommon: { label: '罕见', cls: 'tier-silver' },
  common: { label: '普通', cls: 'tier-bronze' },
}

/** The catalogue spells rarities in either case ("Rare", "rare"). */
export function catalogTier(rarity: string | undefined): { label: string; cls: string } {
  return CATALOG_TIERS[(rarity ?? '').toLowerCase()] ?? { label: '', cls: '' }
}

function rewardTier(rarity: string): { label: string; cls: string } {
  const tier = rarityTier(rarity)
  return tier.cls === 'tier-gold' || tier.cls === 'tier-silver' ? tier : { label: '铜', cls: 'tier-bronze' }
}

export const tradeAddress = (slug: string) => `/trade?item=${slug}`

/** Relic rewards the catalogue knows by slug or by either name. */
export function primeRows(
  rewards: readonly RewardEntry[],
  catalogSlugs: ReadonlySet<string>,
  catalogNameKeys: ReadonlySet<string>,
): PriceRow[] {
  const listed = (entry: RewardEntry) =>
    catalogSlugs.has(entry.slug) || [entry.name, entry.nameEn].some((name) => catalogNameKeys.has(nameKey(name)))
  return rewards.filter(listed).map((entry) => {
    const tier = rewardTier(entry.rarity)
    return {
      key: entry.key,
      slug: entry.slug,
      name: entry.name,
      nameEn: entry.nameEn,
      ducats: entry.ducats,
      tierLabel: tier.label,
      tierCls: tier.cls,
      badges: [],
      relics: entry.relics,
      detailTo: `/part/${encodeURIComponent(entry.name)}`,
      sortName: entry.name,
    }
  })
}

export function catalogRow(item: CatalogItem): PriceRow {
  const tier = catalogTier(item.rarity)
  const era = item.tags.find((tag) => tag in ERA_TAG_LABELS)
  const badges = [
    item.maxRank !== undefined ? `R${item.maxRank}` : '',
    era ? ERA_TAG_LABELS[era] : '',
    item.tradingTax !== undefined ? `税${item.tradingTax}` : '',
  ].filter(Boolean)
  return {
    key: item.slug,
    slug: item.slug,
    name: item.name,
    nameEn: item.names.find((name) => name !== item.name) ?? '',
    ducats: item.ducats,
    tierLabel: tier.label,
    tierCls: tier.cls,
    badges,
    relics: [],
    detailTo: tradeAddress(item.slug),
    sortName: item.name,
  }
}

/** The catalogue's rows by category, in catalogue order; prime parts are listed only as relic rewards. */
export function catalogRowsByCategory(items: readonly CatalogItem[]): Map<PriceCategory, PriceRow[]> {
  const out = new Map<PriceCategory, PriceRow[]>()
  for (const item of items) {
    const category = categoryOf(item.tags)
    if (category === 'prime') continue
    const rows = out.get(category) ?? []
    rows.push(catalogRow(item))
    out.set(category, rows)
  }
  return out
}

export function tabCounts(primeCount: number, byCategory: ReadonlyMap<PriceCategory, readonly PriceRow[]>): Record<PriceCategory, number> {
  const counts = Object.fromEntries(PRICE_CATEGORIES.map(({ key }) => [key, byCategory.get(key)?.length ?? 0])) as Record<
    PriceCategory,
    number
  >
  counts.prime = primeCount
  return counts
}
