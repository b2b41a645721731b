// The inventory page's state and actions: the list read from the service, filter, sort and
// pages, quantity steps shown at once and undone on failure, deletes on a second click, batch
// mode, and the highlight of items a dialog just changed.
import { computed, onScopeDispose, reactive, ref, watch } from 'vue'
import { useRelicStore } from '../relics/store'
import { errorMessage } from '../shell/format/error_message'
import { showToast } from '../shell/kit/toast'
import { inventoryApi } from './inventory_api'
import type { InventoryItem } from './inventory_list'
import {
  answeredQty,
  applyInventoryQty,
  filterItems,
  pageCount,
  pageOf,
  quantityRequest,
  sortItems,
  stepperQty,
  type InventorySort,
  type TierFilter,
} from './inventory_view'
import type { ItemMeta } from './item_universe'
import { useArmed } from './use_armed'
import { useItemUniverse } from './use_item_universe'

export const HIGHLIGHT_MS = 1900
export const FLASH_MS = 1000

export function useInventoryPage() {
  const relics = useRelicStore()
  const names = useItemUniverse()
  const items = ref<InventoryItem[]>([])
  const loading = ref(true)
  const loadError = ref('')
  const pricesReady = ref(false)
  const search = ref('')
  const tier = ref<TierFilter>('全部')
  const sort = ref<InventorySort>('price-desc')
  const page = ref(1)
  const selectMode = ref(false)
  const selected = reactive(new Set<string>())
  const justAdded = reactive(new Set<string>())
  const flashing = ref(false)
  const deleting = useArmed()
  let highlightTimer: ReturnType<typeof setTimeout> | undefined
  let flashTimer: ReturnType<typeof setTimeout> | undefined
  let alive = true

  const metas = computed(() => new Map<string, ItemMeta>(items.value.map((item) => [item.name, names.metaOf(item.name)])))
  const metaOf = (name: string) => metas.value.get(name) ?? names.metaOf(name)
  const filtered = computed(() => sortItems(filterItems(items.value, metaOf, search.value, tier.value), metaOf, sort.value))
  const pages = computed(() => pageCount(filtered.value.length))
  const visible = computed(() => pageOf(filtered.value, Math.min(page.value, pages.value)))
  const totalQty = computed(() => items.value.reduce((sum, item) => sum + item.qty, 0))

  watch([search, tier, sort], () => (page.value = 1))
  watch(pages, (count) => (page.value = Math.min(page.value, count)))
  watch(
    () => visible.value.map((item) => item.name).join('\n'),
    () => flash(),
  )

  function flash() {
    clearTimeout(flashTimer)
    flashing.value = true
    flashTimer = setTimeout(() => (flashing.value = false), FLASH_MS)
  }

  function setItems(next: InventoryItem[]) {
    items.value = next
    for (const name of [...selected]) if (!next.some((item) => item.name === name)) selected.delete(name)
  }

  function applyQty(name: string, qty: number) {
    setItems(applyInventoryQty(items.value, name, qty))
  }

  async function loadPrices() {
    await Promise.all([relics.loadRelics().catch(() => undefined), relics.loadMarketCatalog().catch(() => undefined)])
    const slugs = items.value.map((item) => metaOf(item.name).slug).filter(Boolean)
    await relics.ensureQuotes(slugs).catch(() => undefined)
    if (alive) pricesReady.value = true
  }

  async function load() {
    loading.value = true
    loadError.value = ''
    try {
      setItems(await inventoryApi.list())
    } catch (error) {
      loadError.value = errorMessage(error, '仓库读取失败')
    } finally {
      loading.value = false
    }
  }

  async function start() {
    await load()
    if (!loadError.value) void loadPrices()
  }

  /** Reads the list again and highlights `changed` for a while. */
  async function reloadHighlighting(changed: readonly string[]) {
    await load()
    clearTimeout(highlightTimer)
    justAdded.clear()
    for (const name of changed) justAdded.add(name)
    highlightTimer = setTimeout(() => justAdded.clear(), HIGHLIGHT_MS)
    const slugs = changed.map((name) => metaOf(name).slug).filter(Boolean)
    if (slugs.length) void relics.ensureQuotes(slugs).catch(() => undefined)
  }

  async function setQty(item: InventoryItem, value: unknown) {
    const old = item.qty
    const n = stepperQty(value)
    const request = quantityRequest(old, n)
    if (!request) return
    applyQty(item.name, n)
    try {
      const answer =
        request.kind === 'adjust' ? await inventoryApi.adjust(item.name, request.delta) : await inventoryApi.setQty(item.name, request.qty)
      applyQty(typeof answer?.name === 'string' && answer.name ? answer.name : item.name, answeredQty(answer, n))
    } catch (error) {
      applyQty(item.name, old)
      showToast(errorMessage(error, '数量更新失败'), 'error')
    }
  }

  async function deleteItem(item: InventoryItem) {
    if (!deleting.press(item.name)) return
    try {
      await inventoryApi.remove(item.name)
      applyQty(item.name, 0)
      showToast(`已删除：${item.name}`, 'success')
    } catch (error) {
      showToast(errorMessage(error, '删除失败'), 'error')
    }
  }

  function setSelectMode(on: boolean) {
    selectMode.value = on
    if (on) flash()
    else {
      selected.clear()
      deleting.disarm()
    }
  }

  function toggleSelect(name: string) {
    if (selected.has(name)) selected.delete(name)
    else selected.add(name)
  }

  function clearFilters() {
    search.value = ''
    tier.value = '全部'
  }

  onScopeDispose(() => {
    alive = false
    clearTimeout(highlightTimer)
    clearTimeout(flashTimer)
  })

  return {
    names,
    items,
    loading,
    loadError,
    pricesReady,
    search,
    tier,
    sort,
    page,
    pages,
    filtered,
    visible,
    totalQty,
    selectMode,
    selected,
    justAdded,
    flashing,
    deleteArmed: deleting.armed,
    metaOf,
    start,
    load,
    applyQty,
    setItems,
    reloadHighlighting,
    setQty,
    deleteItem,
    setSelectMode,
    toggleSelect,
    clearFilters,
  }
}

export type InventoryPageState = ReturnType<typeof useInventoryPage>
