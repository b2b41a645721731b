// What the inventory knows about item names: every relic reward and every catalogue item under
// one display name each, with the keys the name field searches and resolves by.
import type { CatalogItem } from '../relics/catalog'
import { rarityTier } from '../relics/format'
import { nameKey, normalizeName } from '../relics/names'
import type { RewardEntry } from '../relics/reward_index'

export interface UniverseEntry {
  display: string
  slug: string
  ducats: number
  part: RewardEntry | null
  /** Lower-case normalised names the search looks in. */
  keys: string[]
}

export interface ItemUniverse {
  entries: Map<string, UniverseEntry>
  /** `nameKey` of every key -> display, the first entry winning. */
  byKey: Map<string, string>
  /** A reward by its lower-case name or English name, the first reward winning: the relic layer's `findReward` as one lookup. */
  rewards: Map<string, RewardEntry>
}

function addEntry(universe: ItemUniverse, name: string, slug: string, ducats: number, part: RewardEntry | null, names: string[]) {
  const display = normalizeName(name)
  if (!display) return
  let entry = universe.entries.get(display)
  if (!entry) {
    entry = { display, slug: '', ducats: 0, part: null, keys: [] }
    universe.entries.set(display, entry)
  }
  entry.slug ||= slug
  entry.ducats ||= ducats
  entry.part ??= part
  for (const text of names) {
    const key = normalizeName(text).toLowerCase()
    if (!key || entry.keys.includes(key)) continue
    entry.keys.push(key)
    const short = nameKey(key)
    if (short && !universe.byKey.has(short)) universe.byKey.set(short, display)
  }
}

export function buildItemUniverse(rewards: Iterable<RewardEntry>, catalog: Iterable<CatalogItem>): ItemUniverse {
  const universe: ItemUniverse = { entries: new Map(), byKey: new Map(), rewards: new Map() }
  for (const part of rewards) {
    addEntry(universe, part.name, part.slug, part.ducats, part, [part.name, part.nameEn])
    for (const name of [part.name, part.nameEn]) {
      const key = name.toLowerCase()
      if (!universe.rewards.has(key)) universe.rewards.set(key, part)
    }
  }
  for (const item of catalog) addEntry(universe, item.name, item.slug, item.ducats, null, [item.name, ...item.names])
  return universe
}

/** The display name a text stands for, or null when it names nothing the universe holds. */
export function resolveItemName(universe: ItemUniverse, text: unknown): string | null {
  const name = normalizeName(text)
  if (!name) return null
  if (universe.entries.has(name)) return name
  return universe.byKey.get(nameKey(text)) ?? null
}

const zhCollator = new Intl.Collator('zh-Hans')

/** Display names whose keys hold every word of the query; those matching early and short first. */
export function searchInventoryNames(universe: ItemUniverse, query: string, limit = 8): string[] {
  const words = query.toLowerCase().split(/\s+/).filter(Boolean)
  if (!words.length) return []
  const found: { display: string; score: number }[] = []
  for (const entry of universe.entries.values()) {
    let score = 0
    for (const word of words) {
      const positions = entry.keys.map((key) => key.indexOf(word)).filter((at) => at >= 0)
      if (!positions.length) {
        score = -1
        break
      }
      const best = Math.min(...positions)
      score += best === 0 ? 0 : best <= 8 ? 1 : 2
    }
    if (score >= 0) found.push({ display: entry.display, score })
  }
  found.sort((a, b) => a.score - b.score || a.display.length - b.display.length || zhCollator.compare(a.display, b.display))
  return found.slice(0, limit).map((hit) => hit.display)
}

export interface ItemMeta {
  display: string
  known: boolean
  part: RewardEntry | null
  slug: string
  price: number
  ducats: number
  tier: string
  tierCls: string
}

export interface MetaSources {
  priceOfSlug: (slug: string) => number
  ducatsOfSlug: (slug: string) => number
}

export function itemMeta(universe: ItemUniverse, name: unknown, sources: MetaSources): ItemMeta {
  const resolved = resolveItemName(universe, name)
  const display = resolved ?? normalizeName(name)
  const entry = resolved === null ? undefined : universe.entries.get(resolved)
  const reward = universe.rewards.get(display.toLowerCase()) ?? null
  const part = entry?.part ?? reward
  const slug = (part?.slug || entry?.slug || '').toLowerCase()
  const ownDucats = entry?.ducats || part?.ducats || 0
  const tier = part ? rarityTier(part.rarity) : { label: '—', cls: '' }
  return {
    display,
    known: resolved !== null || reward !== null,
    part,
    slug,
    price: slug ? sources.priceOfSlug(slug) : 0,
    ducats: (slug ? sources.ducatsOfSlug(slug) : 0) || ownDucats,
    tier: tier.label,
    tierCls: tier.cls,
  }
}

/** The card's price level, 1 to 5. */
export function priceLevel(price: number): number {
  if (price >= 100) return 5
  if (price >= 50) return 4
  if (price >= 20) return 3
  if (price >= 5) return 2
  return 1
}
