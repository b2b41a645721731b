// The price dictionary's state: tab, source, search, sort and how many rows show, over the
// relic store's catalogue, quotes and hidden set; the quotes of the shown rows are asked at
// once and their market figures a moment later.
import { computed, onBeforeUnmount, reactive, ref, watch } from 'vue'
import { errorMessage } from '../shell/format/error_message'
import type { SlugMarketStats } from '../trade/trade_api'
import { trade } from '../trade/trade_api'
import { createMarketStats } from './market_stats'
import { listRows, PRICE_PAGE_SIZE, type PriceSort } from './price_list'
import { catalogRowsByCategory, primeRows, tabCounts, type PriceCategory, type PriceRow } from './price_rows'
import {
  CATALOG_BLOCKED_TEXT,
  internalPrice,
  readPriceSource,
  savePriceSource,
  statusLine,
  type PriceFacts,
  type PriceSource,
} from './price_source'
import { useRelicStore } from './store'

const LOAD_FAILED_TEXT = '市场数据加载失败'

export function usePriceDictionary() {
  const relics = useRelicStore()
  const tab = ref<PriceCategory>('prime')
  const source = ref<PriceSource>(readPriceSource())
  const search = ref('')
  const sort = ref<PriceSort>('default')
  const limit = ref(PRICE_PAGE_SIZE)
  const loading = ref(true)
  const failure = ref('')
  const stats = reactive(new Map<string, SlugMarketStats>())
  const marketStats = createMarketStats({ read: trade.stats, held: stats })

  async function load(): Promise<void> {
    loading.value = true
    failure.value = ''
    try {
      await relics.ensureTables()
      if (!relics.catalogState.count && relics.catalogState.status === 'error') failure.value = CATALOG_BLOCKED_TEXT
    } catch (error) {
      failure.value = errorMessage(error, LOAD_FAILED_TEXT)
    } finally {
      loading.value = false
    }
  }

  const rewardRows = computed(() => primeRows(relics.allRewards(), relics.catalogSlugs, relics.catalogNameKeys))
  const catalogRows = computed(() => catalogRowsByCategory(relics.catalogState.items))
  const rowsOf = (category: PriceCategory): PriceRow[] =>
    category === 'prime' ? rewardRows.value : (catalogRows.value.get(category) ?? [])
  const counts = computed(() => tabCounts(rewardRows.value.length, catalogRows.value))

  function factsOf(row: PriceRow): PriceFacts {
    const held = stats.get(row.slug)
    const price = source.value === 'internal' ? internalPrice(held) : relics.priceOfSlug(row.slug)
    return { source: source.value, price, quote: relics.quoteOf(row.slug), stats: held }
  }

  const listed = computed(() =>
    listRows(rowsOf(tab.value), {
      hidden: relics.isPriceHidden,
      search: search.value,
      sort: sort.value,
      priceOf: (row) => factsOf(row).price,
    }),
  )
  const shown = computed(() => listed.value.slice(0, limit.value))
  const status = computed(() => statusLine(relics.catalogState, relics.quoteCache.values()))

  watch([tab, search, sort, source], () => (limit.value = PRICE_PAGE_SIZE))
  watch(source, (chosen) => savePriceSource(chosen))
  watch(
    () => shown.value.map((row) => row.slug).filter(Boolean),
    (slugs, before) => {
      if (before && slugs.join() === before.join()) return
      relics.ensureQuotes(slugs).catch(() => undefined)
      marketStats.schedule(slugs)
    },
    { immediate: true },
  )
  onBeforeUnmount(marketStats.cancel)

  return {
    relics,
    tab,
    source,
    search,
    sort,
    loading,
    failure,
    counts,
    listed,
    shown,
    status,
    load,
    factsOf,
    showMore: () => (limit.value += PRICE_PAGE_SIZE),
  }
}
