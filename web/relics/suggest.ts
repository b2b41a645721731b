// The grouped suggestion lists under the relic and part search fields, and what a key does there.
import { formatPlat, rarityColor, rarityTier, relicEraColor } from './format'
import type { RelicRecord } from './relic_table'
import type { PartSet, RewardEntry } from './reward_index'

export interface SuggestItem {
  value: string
  primary: string
  secondary: string
  badge: string
  badgeColor: string
  meta: string
  metaSub: string
  metaTitle: string
  _flat: number
}

export interface SuggestGroup {
  title: string
  items: SuggestItem[]
}

type Draft = Partial<SuggestItem> & Pick<SuggestItem, 'value' | 'primary'>

const item = (draft: Draft): SuggestItem => ({
  secondary: '',
  badge: '',
  badgeColor: 'var(--muted)',
  meta: '',
  metaSub: '',
  metaTitle: '',
  _flat: 0,
  ...draft,
})

export interface SuggestPrices {
  priceOf: (reward: RewardEntry['sources'][number]['reward']) => number
  priceOfSlug: (slug: string) => number
  ducatsOf: (reward: RewardEntry['sources'][number]['reward']) => number
}

function priceMeta(price: number, ducats: number, priceLabel: string): Pick<SuggestItem, 'meta' | 'metaSub'> {
  if (price > 0) return { meta: `≈${formatPlat(price)}`, metaSub: priceLabel }
  if (ducats > 0) return { meta: `${ducats} 杜`, metaSub: '杜卡德' }
  return { meta: '', metaSub: '' }
}

export function relicSuggestItem(name: string, relic: RelicRecord | undefined, era: string, prices: SuggestPrices): SuggestItem {
  const code = name.split(' ').slice(1).join(' ')
  const gold = relic?.rewards.find((reward) => reward.rarity === '稀有') ?? relic?.rewards[0]
  return item({
    value: name,
    primary: name,
    badge: code || name,
    badgeColor: relicEraColor(relic?.tier || era),
    secondary: gold ? `金部件 · ${gold.name}` : '查看全部奖励',
    ...(gold ? priceMeta(prices.priceOf(gold), prices.ducatsOf(gold), '金部件估值') : {}),
  })
}

export const setTitle = (set: PartSet) => set.nameZh || set.name || set.nameEn

export function setSuggestItem(set: PartSet): SuggestItem {
  const title = setTitle(set)
  const english = set.nameEn && set.nameEn !== title ? `${set.nameEn} · ` : ''
  return item({
    value: title,
    primary: title,
    secondary: `${english}${set.parts.length} 个部件 · 查看整套`,
    badge: '套',
    badgeColor: 'var(--orange-ink)',
  })
}

export function partSuggestItem(entry: RewardEntry, prices: SuggestPrices): SuggestItem {
  const english = entry.nameEn && entry.nameEn !== entry.name ? `${entry.nameEn} · ` : ''
  return item({
    value: entry.name,
    primary: entry.name,
    secondary: `${english}${entry.sources.length} 个产出核桃`,
    badge: rarityTier(entry.rarity).label,
    badgeColor: rarityColor(entry.rarity),
    ...priceMeta(prices.priceOfSlug(entry.slug), entry.ducats, '参考价'),
  })
}

/** Drops empty groups and numbers the items across the remaining ones. */
export function numberGroups(groups: SuggestGroup[]): SuggestGroup[] {
  let flat = 0
  return groups
    .filter((group) => group.items.length > 0)
    .map((group) => ({ ...group, items: group.items.map((each) => ({ ...each, _flat: flat++ })) }))
}

export const flatItems = (groups: readonly SuggestGroup[]) => groups.flatMap((group) => group.items)

export interface KeyContext {
  open: boolean
  active: number
  items: readonly SuggestItem[]
  /** Enter takes the first item when none is active (the relic field). */
  firstFallback: boolean
  /** The query already names what it means (a relic, an exact part): Enter submits it. */
  queryResolves: () => boolean
}

export type KeyOutcome =
  | { kind: 'open' }
  | { kind: 'move'; index: number }
  | { kind: 'choose'; value: string }
  | { kind: 'submit' }
  | { kind: 'close' }
  | { kind: 'none' }

export function suggestKey(key: string, context: KeyContext): KeyOutcome {
  const count = context.items.length
  switch (key) {
    case 'ArrowDown':
      if (!context.open) return { kind: 'open' }
      return count ? { kind: 'move', index: (context.active + 1) % count } : { kind: 'none' }
    case 'ArrowUp':
      return count ? { kind: 'move', index: context.active <= 0 ? count - 1 : context.active - 1 } : { kind: 'none' }
    case 'Enter': {
      const chosen = context.items[context.active] ?? (context.firstFallback ? context.items[0] : undefined)
      if (context.open && chosen && !context.queryResolves()) return { kind: 'choose', value: chosen.value }
      return { kind: 'submit' }
    }
    case 'Escape':
      return { kind: 'close' }
    default:
      return { kind: 'none' }
  }
}
