// The catalogue and relic rewards the market reads, loaded once through the relic store: set
// slot counts and relic-only items need the reward index as much as names need the catalogue.
import { computed } from 'vue'
import type { CatalogItem } from '../relics/catalog'
import { useRelicStore } from '../relics/store'
import type { TradeCatalog } from './shared'

export function useTradeCatalog() {
  const relics = useRelicStore()
  const tables = computed<TradeCatalog>(() => ({
    items: relics.catalogState.items,
    bySlug: new Map<string, CatalogItem>(relics.catalogState.items.map((item) => [item.slug, item])),
    rewards: [...relics.rewardIndex.values()],
  }))
  return { catalog: tables, relics, ensureTables: () => relics.ensureTables() }
}
