// The part page: reverse lookup of a part or a set, its relics by era with all four chances,
// and adding a part to the inventory.
import { computed, onBeforeUnmount, onMounted, ref, shallowRef, watch } from 'vue'
import { useRoute, useRouter } from 'vue-router'
import { inventoryApi } from '../inventory/inventory_api'
import { errorMessage } from '../shell/format/error_message'
import { showToast } from '../shell/kit/toast'
import { normalizeName } from './names'
import { ensureRelicTable } from './page_tables'
import { eraGroups, relicCount } from './part_sources'
import type { PartSet, RewardEntry } from './reward_index'
import { useRelicStore } from './store'
import { flatItems, numberGroups, partSuggestItem, setSuggestItem, setTitle, suggestKey, type SuggestGroup } from './suggest'

const ADDED_MS = 1800
const LOAD_FAILED = '部件数据同步失败，请稍后重试。'

export function usePartPage() {
  const relics = useRelicStore()
  const route = useRoute()
  const router = useRouter()
  const query = ref('')
  const open = ref(false)
  const active = ref(-1)
  const loading = ref(false)
  const notice = ref('')
  const error = ref('')
  const part = shallowRef<RewardEntry | null>(null)
  const set = shallowRef<PartSet | null>(null)
  const adding = ref('')
  const added = ref('')
  const field = ref<HTMLElement>()
  let addedTimer: ReturnType<typeof setTimeout> | undefined

  const prices = { priceOf: relics.priceOf, priceOfSlug: relics.priceOfSlug, ducatsOf: relics.ducatsOf }
  const routeName = () => normalizeName(route.params.name)

  const groups = computed<SuggestGroup[]>(() => {
    if (!open.value) return []
    const q = normalizeName(query.value)
    if (!q) return numberGroups([{ title: '热门套装', items: relics.searchSets('Prime', 6).map(setSuggestItem) }])
    return numberGroups([
      { title: '套装', items: relics.searchSets(q, 4).map(setSuggestItem) },
      { title: '部件', items: relics.searchRewards(q, 8).map((entry) => partSuggestItem(entry, prices)) },
    ])
  })

  function showPart(entry: RewardEntry): void {
    part.value = entry
    set.value = null
    notice.value = ''
    query.value = entry.name
    const slugs = [...entry.sources.map((source) => relics.slugOf(source.reward)), entry.slug]
    void relics.ensureQuotes(slugs.filter(Boolean)).catch(() => undefined)
  }

  function showSet(found: PartSet): void {
    set.value = found
    part.value = null
    notice.value = ''
    query.value = setTitle(found)
    const slugs = [
      ...found.parts.map((each) => each.slug),
      ...found.sources.map((source) => relics.slugOf(source.reward)),
      relics.setSlugOf(found.nameEn),
    ]
    void relics.ensureQuotes(slugs.filter(Boolean)).catch(() => undefined)
  }

  function matchPart(text: string): boolean {
    const entry = relics.findReward(text)
    if (entry) return (showPart(entry), true)
    const named = relics.findSet(text)
    if (named) return (showSet(named), true)
    const first = relics.searchRewards(text, 1)[0]
    if (first) return (showPart(first), true)
    const firstSet = relics.searchSets(text, 1)[0]
    if (firstSet) return (showSet(firstSet), true)
    return false
  }

  const loadFailure = () => relics.relicState.error || LOAD_FAILED

  async function load(): Promise<void> {
    loading.value = true
    const status = await ensureRelicTable(relics)
    loading.value = false
    void relics.restoreLookupPanels()
    const name = routeName()
    if (name && !matchPart(name)) notice.value = `没有找到「${name}」对应的部件，请从候选中选择。`
    if (status === 'error') error.value = loadFailure()
  }

  async function resync(): Promise<void> {
    error.value = ''
    loading.value = true
    const status = await relics.loadRelics({ force: true })
    loading.value = false
    if (status === 'error') return void (error.value = loadFailure())
    const name = routeName()
    if (name && !matchPart(name)) notice.value = `没有找到「${name}」对应的部件，请从候选中选择。`
  }

  async function submit(): Promise<void> {
    const text = normalizeName(query.value)
    if (!text) return
    if (relics.relicState.list.length === 0) {
      await relics.loadRelics()
      if (relics.relicState.list.length === 0 && relics.relicState.status === 'error') return void (error.value = loadFailure())
    }
    open.value = false
    if (matchPart(text)) return
    part.value = null
    set.value = null
    notice.value = `没有找到「${text}」对应的部件 — 试试完整名称（中英文均可），或从联想候选中选择。`
  }

  function choose(value: string): void {
    open.value = false
    void router.push(`/part/${encodeURIComponent(value)}`)
  }

  function onKey(event: KeyboardEvent): void {
    const outcome = suggestKey(event.key, {
      open: open.value,
      active: active.value,
      items: flatItems(groups.value),
      firstFallback: false,
      queryResolves: () => relics.findReward(query.value) !== null,
    })
    if (outcome.kind !== 'none') event.preventDefault()
    if (outcome.kind === 'open') open.value = true
    else if (outcome.kind === 'move') active.value = outcome.index
    else if (outcome.kind === 'choose') choose(outcome.value)
    else if (outcome.kind === 'submit') void submit()
    else if (outcome.kind === 'close') open.value = false
  }

  function onInput(): void {
    open.value = true
    active.value = -1
  }

  async function addToInventory(name: string): Promise<void> {
    if (adding.value) return
    adding.value = name
    try {
      await inventoryApi.adjust(name, 1)
      showToast(`已加入库存：${name} ×1`, 'success')
      added.value = name
      clearTimeout(addedTimer)
      addedTimer = setTimeout(() => (added.value = ''), ADDED_MS)
    } catch (err) {
      showToast(errorMessage(err, '入库失败，请稍后重试'), 'error')
    } finally {
      adding.value = ''
    }
  }

  const title = computed(() => (set.value ? `${setTitle(set.value)} 套装` : (part.value?.name ?? '')))
  const subtitle = computed(() => {
    const english = set.value?.nameEn ?? part.value?.nameEn ?? ''
    const own = set.value ? setTitle(set.value) : (part.value?.name ?? '')
    return english && english !== own ? english : ''
  })
  const setQuotePrice = computed(() => (set.value ? relics.priceOfSlug(relics.setSlugOf(set.value.nameEn)) : 0))
  const price = computed(() => {
    if (set.value)
      return setQuotePrice.value > 0 ? setQuotePrice.value : set.value.parts.reduce((sum, each) => sum + relics.priceOfSlug(each.slug), 0)
    if (!part.value) return 0
    return relics.priceOfSlug(part.value.slug || relics.slugOf(part.value.sources[0]?.reward))
  })
  const priceDetail = computed(() => {
    if (set.value) return `${setQuotePrice.value > 0 ? 'WM 整套挂单' : '散件合计'} · 共 ${set.value.parts.length} 件`
    return price.value > 0 ? '来自优先卖单层级' : '暂无市场挂单'
  })
  const partDucats = (entry: RewardEntry) => relics.ducatsOf(entry.sources[0]?.reward)
  const ducats = computed(() => {
    if (set.value) return Math.max(0, ...set.value.parts.map(partDucats))
    return part.value ? partDucats(part.value) : 0
  })
  const sources = computed(() => set.value?.sources ?? part.value?.sources ?? [])
  const count = computed(() => relicCount(sources.value))
  const partGroups = computed(() => (part.value ? eraGroups(part.value.sources) : []))

  const onPress = (event: MouseEvent) => {
    if (!field.value?.contains(event.target as Node)) open.value = false
  }
  onMounted(() => {
    document.addEventListener('mousedown', onPress)
    void load()
  })
  onBeforeUnmount(() => {
    document.removeEventListener('mousedown', onPress)
    clearTimeout(addedTimer)
  })
  watch(routeName, (name) => {
    if (relics.relicState.list.length === 0 || !name) return
    if (!matchPart(name)) notice.value = `没有找到「${name}」对应的部件。`
  })

  return {
    relics,
    query,
    open,
    active,
    loading,
    notice,
    error,
    part,
    set,
    adding,
    added,
    field,
    groups,
    title,
    subtitle,
    price,
    priceDetail,
    ducats,
    count,
    partGroups,
    partDucats,
    eraGroups,
    choose,
    submit,
    onKey,
    onInput,
    resync,
    addToInventory,
  }
}
