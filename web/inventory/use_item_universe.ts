// The item universe of the relic store's rewards and catalogue, rebuilt when either changes,
// and the meta of any name over it and the cached quotes.
import { computed, toRaw } from 'vue'
import { useRelicStore } from '../relics/store'
import { buildItemUniverse, itemMeta, resolveItemName, searchInventoryNames, type ItemMeta } from './item_universe'

export function useItemUniverse() {
  const relics = useRelicStore()
  // The catalogue's items are replaced whole on every load: reading the list tracks it, and
  // walking its plain records spares thousands of proxies.
  const universe = computed(() => buildItemUniverse(relics.rewardIndex.values(), toRaw(relics.catalogState.items)))
  const sources = { priceOfSlug: relics.priceOfSlug, ducatsOfSlug: relics.ducatsOfSlug }
  return {
    universe,
    resolve: (text: unknown) => resolveItemName(universe.value, text),
    search: (query: string, limit = 8) => searchInventoryNames(universe.value, query, limit),
    metaOf: (name: unknown): ItemMeta => itemMeta(universe.value, name, sources),
  }
}

export type ItemUniverseView = ReturnType<typeof useItemUniverse>
