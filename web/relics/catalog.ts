// The market catalogue of tradable items and the name lookups built from it.
import { nameKey } from './names'
import { pollWhileBuilding, sharedLoad } from './shared_load'

export interface CatalogItem {
  slug: string
  name: string
  names: string[]
  ducats: number
  maxRank?: number
  masteryRank?: number
  tags: string[]
  thumb?: string
  rarity?: string
  tradingTax?: number
}

export interface CatalogState {
  status: 'idle' | 'loading' | 'ok' | 'error'
  fetchedAt: string | null
  error: string | null
  items: CatalogItem[]
  count: number
}

/** What the catalogue gives the name rules: known slugs, known name keys, name key -> slug. */
export interface CatalogLookups {
  slugs: Set<string>
  nameKeys: Set<string>
  slugByNameKey: Map<string, string>
}

interface CatalogItemAnswer {
  slug?: unknown
  name?: unknown
  names?: unknown
  ducats?: unknown
  maxRank?: unknown
  masteryRank?: unknown
  tags?: unknown
  thumb?: unknown
  rarity?: unknown
  tradingTax?: unknown
}

export interface CatalogAnswer {
  count?: unknown
  status?: string
  fetchedAt?: string | null
  error?: string | null
  items?: CatalogItemAnswer[]
}

const VALID_SLUG = /^[a-z0-9_]+$/
const FAILED_TEXT = '市场目录读取失败'

const finite = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value)
const positive = (value: unknown) => (finite(value) && value > 0 ? value : undefined)
const text = (value: unknown) => (typeof value === 'string' && value !== '' ? value : undefined)

/** Optional fields are left out rather than set to undefined, so a record holds only what the service sent. */
function definedOnly<T extends object>(record: T): T {
  return Object.fromEntries(Object.entries(record).filter(([, value]) => value !== undefined)) as T
}

export function mapCatalogItem(answer: CatalogItemAnswer): CatalogItem | null {
  const slug = String(answer.slug ?? '')
    .trim()
    .toLowerCase()
  if (!VALID_SLUG.test(slug)) return null
  return definedOnly({
    slug,
    name: String(answer.name ?? ''),
    names: Array.isArray(answer.names) ? answer.names.filter((name) => name !== '' && name != null).map(String) : [],
    ducats: finite(answer.ducats) ? answer.ducats : 0,
    maxRank: finite(answer.maxRank) ? answer.maxRank : undefined,
    masteryRank: positive(answer.masteryRank),
    tags: Array.isArray(answer.tags) ? answer.tags.map(String) : [],
    thumb: text(answer.thumb),
    rarity: text(answer.rarity),
    tradingTax: positive(answer.tradingTax),
  })
}

export function rebuildCatalogLookups(items: readonly CatalogItem[], lookups: CatalogLookups): void {
  lookups.slugs.clear()
  lookups.nameKeys.clear()
  lookups.slugByNameKey.clear()
  for (const item of items) {
    lookups.slugs.add(item.slug)
    for (const name of item.names.length ? item.names : [item.name]) {
      const key = nameKey(name)
      if (!key) continue
      lookups.nameKeys.add(key)
      if (!lookups.slugByNameKey.has(key)) lookups.slugByNameKey.set(key, item.slug)
    }
  }
}

export interface CatalogLoaderOptions {
  read: () => Promise<CatalogAnswer>
  state: CatalogState
  lookups: CatalogLookups
}

/** Overlapping calls share the load in progress unless forced; a failure keeps what is held. */
export function createCatalogLoader({ read, state, lookups }: CatalogLoaderOptions) {
  return sharedLoad(async (): Promise<CatalogState['status']> => {
    state.status = 'loading'
    try {
      const answer = await pollWhileBuilding(read, (building) => !Number(building.count) && building.status === 'loading')
      const items = (answer.items ?? []).map(mapCatalogItem).filter((item): item is CatalogItem => item !== null)
      const count = Number(answer.count)
      state.items = items
      state.count = Number.isFinite(count) && answer.count != null ? count : items.length
      state.fetchedAt = answer.fetchedAt ?? null
      state.status = items.length ? 'ok' : answer.status === 'error' ? 'error' : 'loading'
      state.error = answer.error ?? null
      rebuildCatalogLookups(items, lookups)
    } catch (err) {
      state.status = 'error'
      state.error = (err instanceof Error && err.message) || FAILED_TEXT
    }
    return state.status
  })
}
