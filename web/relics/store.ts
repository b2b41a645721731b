// The relic store: one instance per page of the drop table, market catalogue, quote cache,
// indexes, profile settings, hidden price items and floating panels, over the pure modules
// of this folder.
import { defineStore } from 'pinia'
import { computed, reactive, shallowReactive, toRaw, watch } from 'vue'
import { hasSession } from '../account/session'
import { useAuthStore } from '../account/auth'
import { copyText } from '../shell/clipboard/clipboard'
import { createAliasLoader, type AliasTable } from './aliases'
import { createCatalogLoader, type CatalogLookups, type CatalogState } from './catalog'
import { quoteFreshness as freshnessOf } from './freshness'
import { isPriceHidden as hiddenIn, loadHiddenPriceItems, saveHiddenPriceItems as saveHidden } from './hidden_prices'
import { normalizeName, setSlugOf, slugFromName } from './names'
import { NICKNAME_ALIASES } from './nicknames'
import { createRelicPanels, type RelicPanelState } from './panels'
import { chanceAt, createPrices, type Priced } from './prices'
import { createProfileSettings } from './profile_settings'
import type { Quote } from './quote'
import { createQuoteRequests } from './quote_requests'
import { createRelicLoader, type RelicRecord, type RelicState } from './relic_table'
import { relicsApi } from './relics_api'
import { compareRelicNames, resolveRelicName as resolveIn, suggestRelics as suggestIn } from './resolve'
import { buildRewardIndex, findReward as findIn, findSet as findSetIn, type PartSet, type RewardEntry } from './reward_index'
import { searchRewards as searchRewardsIn, searchSets as searchSetsIn } from './search'

export const useRelicStore = defineStore('relics', () => {
  const auth = useAuthStore()
  const currentUser = () => auth.user?.id ?? null
  const relicState = reactive<RelicState>({ status: 'idle', fetchedAt: null, error: null, list: [] })
  const catalogState = reactive<CatalogState>({ status: 'idle', fetchedAt: null, error: null, items: [], count: 0 })
  const quoteCache = reactive(new Map<string, Quote>())
  const rewardIndex = shallowReactive(new Map<string, RewardEntry>())
  const setIndex = shallowReactive(new Map<string, PartSet>())
  const lookups: CatalogLookups = { slugs: reactive(new Set<string>()), nameKeys: reactive(new Set<string>()), slugByNameKey: new Map() }
  const aliases = reactive<AliasTable>({ rows: NICKNAME_ALIASES.map(([nick, target]): [string, string] => [nick, target]), loaded: false })
  const hiddenPriceItems = reactive(loadHiddenPriceItems())
  const relicPanelState = reactive<RelicPanelState>({ panels: [], restored: false, nextZ: 100 })

  const relicNames = computed(() => relicState.list.map((relic) => relic.name))
  const relicByName = computed(() => new Map<string, RelicRecord>(relicState.list.map((relic) => [relic.name, relic])))

  const loadAliases = createAliasLoader(relicsApi.aliases, aliases)
  const loadRelicTable = createRelicLoader({
    read: relicsApi.relics,
    state: relicState,
    // Indexed from the plain table: read through its reactive wrapper, the same walk costs
    // several times as much, in one frame.
    loaded: (list) => buildRewardIndex(toRaw(list), rewardIndex, setIndex),
  })
  function loadRelics({ force = false } = {}) {
    void loadAliases({ force })
    return loadRelicTable({ force })
  }
  const loadMarketCatalog = createCatalogLoader({ read: relicsApi.catalog, state: catalogState, lookups })
  /** The drop table and the catalogue, read once per page unless a read failed. */
  const ensureTables = () =>
    Promise.all([
      relicState.status === 'ok' ? relicState.status : loadRelics(),
      catalogState.status === 'ok' ? catalogState.status : loadMarketCatalog(),
    ])
  const { ensureQuotes } = createQuoteRequests({ read: relicsApi.quotes, cache: quoteCache })

  const prices = createPrices(quoteCache, lookups.slugByNameKey)
  const profile = createProfileSettings({ read: relicsApi.profileState, write: relicsApi.setProfileSetting, hasSession, currentUser })
  // A sign-out or a change of account drops the previous user's profile at once, not only
  // at the next read.
  watch(currentUser, profile.followUser)

  const relicRewards = (relic: string) => relicByName.value.get(normalizeName(relic))?.rewards ?? []
  const searchContext = { aliases: aliases.rows, priceOfSlug: prices.priceOfSlug }

  const panels = createRelicPanels({
    state: relicPanelState,
    relicRewards,
    prices,
    ensureQuotes,
    getProfileSetting: profile.getProfileSetting,
    setProfileSetting: profile.setProfileSetting,
  })

  return {
    relicState,
    catalogState,
    quoteCache,
    rewardIndex,
    setIndex,
    catalogSlugs: lookups.slugs,
    catalogNameKeys: lookups.nameKeys,
    hiddenPriceItems,
    relicPanelState,
    relicNames,
    relicByName,
    loadRelics,
    loadAliases,
    loadMarketCatalog,
    ensureTables,
    ensureQuotes,
    ...prices,
    chanceAt,
    quoteFreshness: (items: readonly Priced[], now = Date.now()) =>
      freshnessOf(
        items.map((item) => prices.quoteOf(prices.slugOf(item))).filter((quote): quote is Quote => quote !== undefined),
        items.length,
        now,
      ),
    fetchProfileState: profile.fetchProfileState,
    getProfileSetting: profile.getProfileSetting,
    setProfileSetting: profile.setProfileSetting,
    relicRewards,
    findReward: (name: unknown) => findIn(rewardIndex, name),
    findSet: (name: unknown) => findSetIn(setIndex.values(), name),
    allRewards: () => [...rewardIndex.values()].map((entry) => ({ ...entry, ducats: entry.ducats || prices.ducatsOfSlug(entry.slug) })),
    searchRewards: (query: unknown, limit = 8) => searchRewardsIn(rewardIndex.values(), query, searchContext, limit),
    searchSets: (query: unknown, limit = 6) => searchSetsIn(setIndex.values(), query, searchContext, limit),
    resolveRelicName: (input: unknown, era = '古纪', strictEra = false) => resolveIn(relicNames.value, input, era, strictEra),
    suggestRelics: (input: unknown, era = '古纪', options: { allEras?: boolean; limit?: number } = {}) =>
      suggestIn(relicNames.value, input, era, options),
    compareRelicNames,
    slugFromName: (name: string) => slugFromName(name, lookups.slugByNameKey),
    setSlugOf,
    copyName: (text: unknown) => copyText(normalizeName(text)),
    saveHiddenPriceItems: () => saveHidden(hiddenPriceItems),
    isPriceHidden: (item: { name?: string; nameEn?: string }) => hiddenIn(hiddenPriceItems, item),
    ...panels,
  }
})
