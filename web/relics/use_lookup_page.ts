// The relic lookup page: the search field with its suggestions, the looked-up relic's rewards,
// the same code in other eras and the history of the last relics looked up.
import { computed, onBeforeUnmount, onMounted, ref, watch } from 'vue'
import { useRoute, useRouter } from 'vue-router'
import { HISTORY_SETTING, readHistory, rememberLookup } from './lookup_history'
import { normalizeName } from './names'
import { atMost, ensureRelicTable, prefersReducedMotion } from './page_tables'
import { sameCodeRelics } from './part_sources'
import { useRelicStore } from './store'
import {
  flatItems,
  numberGroups,
  partSuggestItem,
  relicSuggestItem,
  setSuggestItem,
  setTitle,
  suggestKey,
  type SuggestGroup,
} from './suggest'
import { useQuoteTicker } from './use_quote_ticker'
import { DEFAULT_REFINEMENT, ERA_ALIASES, REFINEMENTS } from './vocab'

const QUOTE_WAIT_MS = 3000
const ARRIVED_MS = 850
const DEFAULT_ERA = '古纪'
const LOAD_FAILED = '核桃掉落数据同步失败，请稍后重试。'
const NOT_FOUND = '没有找到这个核桃，请输入完整名称（如 古纪 W1），或输入当前纪元编号（如 W1）。部件名请从候选中选择，或直接回车跳转反查。'
const ERAS: readonly string[] = ERA_ALIASES.map(([era]) => era)

export function useLookupPage() {
  const relics = useRelicStore()
  const route = useRoute()
  const router = useRouter()
  const query = ref('')
  const era = ref(DEFAULT_ERA)
  const refinement = ref<string>(DEFAULT_REFINEMENT)
  const sort = ref('rarity')
  const notice = ref('')
  const error = ref('')
  const querying = ref(false)
  const selected = ref('')
  const history = ref<string[]>([])
  const open = ref(false)
  const active = ref(-1)
  const animate = ref(true)
  const arrived = ref(false)
  const field = ref<HTMLElement>()
  const rewardSection = ref<HTMLElement>()
  const { now } = useQuoteTicker(
    () => (selected.value ? [selected.value] : []),
    () => true,
  )
  let settingsRead = false
  let lookups = 0
  let arrivedTimer: ReturnType<typeof setTimeout> | undefined

  const prices = { priceOf: relics.priceOf, priceOfSlug: relics.priceOfSlug, ducatsOf: relics.ducatsOf }
  const relicItems = (names: string[]) => names.map((name) => relicSuggestItem(name, relics.relicByName.get(name), era.value, prices))

  const groups = computed<SuggestGroup[]>(() => {
    if (!open.value) return []
    const q = normalizeName(query.value)
    if (!q) return numberGroups([{ title: '推荐核桃', items: relicItems(relics.suggestRelics('', era.value, { limit: 6 })) }])
    return numberGroups([
      { title: '核桃', items: relicItems(relics.suggestRelics(q, era.value, { allEras: true, limit: 6 })) },
      { title: '套装', items: relics.searchSets(q, 4).map(setSuggestItem) },
      { title: '部件', items: relics.searchRewards(q, 6).map((entry) => partSuggestItem(entry, prices)) },
    ])
  })

  const rows = computed(() => (selected.value ? relics.sortedRelicRewards(selected.value, sort.value, refinement.value) : []))
  const best = computed(() =>
    rows.value.reduce<(typeof rows.value)[number] | null>((top, row) => (row.price > (top?.price ?? 0) ? row : top), null),
  )
  const freshness = computed(() => relics.quoteFreshness(selected.value ? relics.relicRewards(selected.value) : [], now.value))
  const otherEras = computed(() => (selected.value ? sameCodeRelics(selected.value, (name) => relics.relicByName.has(name)) : []))

  function loadFailure(): string {
    return relics.relicState.error || LOAD_FAILED
  }

  function arrive(): void {
    const reduced = prefersReducedMotion()
    rewardSection.value?.scrollIntoView?.({ behavior: reduced ? 'auto' : 'smooth', block: 'start' })
    if (reduced) return
    arrived.value = true
    clearTimeout(arrivedTimer)
    arrivedTimer = setTimeout(() => (arrived.value = false), ARRIVED_MS)
  }

  async function lookupRelic(text: string = query.value): Promise<void> {
    const t = normalizeName(text)
    let name = relics.resolveRelicName(t, era.value)
    if (t && relics.relicState.list.length === 0) {
      notice.value = '正在加载核桃数据…'
      await relics.loadRelics()
      notice.value = ''
      name = relics.resolveRelicName(t, era.value)
      if (relics.relicState.list.length === 0 && relics.relicState.status === 'error') {
        error.value = loadFailure()
        return
      }
    }
    if (!name) {
      notice.value = NOT_FOUND
      return
    }
    notice.value = ''
    error.value = ''
    query.value = name
    selected.value = name
    open.value = false
    animate.value = true
    const lookup = ++lookups
    querying.value = true
    await atMost(relics.ensureQuotes(relics.relicRewards(name).map(relics.slugOf)), QUOTE_WAIT_MS)
    // A later lookup owns the busy flag from here on.
    if (lookup === lookups) querying.value = false
    history.value = rememberLookup(history.value, name)
    void relics.setProfileSetting(HISTORY_SETTING, history.value)
    arrive()
  }

  function choose(value: string): void {
    open.value = false
    const name = relics.resolveRelicName(value, era.value)
    if (name) {
      query.value = name
      void lookupRelic(name)
    } else void router.push(`/part/${encodeURIComponent(value)}`)
  }

  function submit(): void {
    const q = normalizeName(query.value)
    if (!q) return
    if (relics.resolveRelicName(q, era.value)) return void lookupRelic(q)
    const part = relics.findReward(q) ?? relics.searchRewards(q, 1)[0]
    const set = relics.findSet(q) ?? relics.searchSets(q, 1)[0]
    if (part) void router.push(`/part/${encodeURIComponent(part.name)}`)
    else if (set) void router.push(`/part/${encodeURIComponent(setTitle(set))}`)
    else void lookupRelic(q)
  }

  function onKey(event: KeyboardEvent): void {
    const outcome = suggestKey(event.key, {
      open: open.value,
      active: active.value,
      items: flatItems(groups.value),
      firstFallback: true,
      // An exact part name counts as resolved too: Enter then opens that part, not the set listed above it.
      queryResolves: () => relics.resolveRelicName(query.value, era.value) !== null || relics.findReward(query.value) !== null,
    })
    if (outcome.kind !== 'none') event.preventDefault()
    if (outcome.kind === 'open') open.value = true
    else if (outcome.kind === 'move') active.value = outcome.index
    else if (outcome.kind === 'choose') choose(outcome.value)
    else if (outcome.kind === 'submit') submit()
    else if (outcome.kind === 'close') open.value = false
  }

  function onInput(): void {
    open.value = true
    active.value = -1
  }

  async function resync(): Promise<void> {
    if (relics.relicState.status === 'loading') return
    error.value = ''
    notice.value = '正在重新同步核桃数据…'
    const status = await relics.loadRelics({ force: true })
    notice.value = ''
    if (status === 'error') error.value = loadFailure()
    else if (selected.value) void relics.ensureQuotes(relics.relicRewards(selected.value).map(relics.slugOf)).catch(() => undefined)
    else if (normalizeName(query.value)) void lookupRelic()
  }

  function clearHistory(): void {
    history.value = []
    void relics.setProfileSetting(HISTORY_SETTING, [])
  }

  const onPress = (event: MouseEvent) => {
    if (!field.value?.contains(event.target as Node)) open.value = false
  }

  onMounted(async () => {
    document.addEventListener('mousedown', onPress)
    const status = await ensureRelicTable(relics)
    const [stored, storedRefinement, storedEra] = await Promise.all([
      relics.getProfileSetting<unknown>(HISTORY_SETTING, []),
      relics.getProfileSetting<unknown>('refinement', DEFAULT_REFINEMENT),
      relics.getProfileSetting<unknown>('era', DEFAULT_ERA),
    ])
    history.value = readHistory(stored)
    if (REFINEMENTS.includes(storedRefinement as never)) refinement.value = storedRefinement as string
    if (ERAS.includes(storedEra as string)) era.value = storedEra as string
    settingsRead = true
    const asked = normalizeName(route.query.relic)
    if (asked) await lookupRelic(asked)
    void relics.restoreLookupPanels()
    if (status === 'error') error.value = loadFailure()
  })
  onBeforeUnmount(() => {
    document.removeEventListener('mousedown', onPress)
    clearTimeout(arrivedTimer)
  })
  watch(era, (value) => settingsRead && void relics.setProfileSetting('era', value))
  watch(refinement, (value) => settingsRead && void relics.setProfileSetting('refinement', value))
  watch(
    () => normalizeName(route.query.relic),
    (asked) => {
      if (settingsRead && asked && asked !== selected.value) void lookupRelic(asked)
    },
  )

  return {
    relics,
    query,
    era,
    refinement,
    sort,
    notice,
    error,
    querying,
    selected,
    history,
    open,
    active,
    animate,
    arrived,
    field,
    rewardSection,
    groups,
    rows,
    best,
    freshness,
    otherEras,
    lookupRelic,
    choose,
    submit,
    onKey,
    onInput,
    resync,
    clearHistory,
  }
}
