// The mod picker's search: one catalogue request per allowed type, joined without repeats;
// reloaded when the cell changes and 200 ms after the last keystroke. A late answer of an
// earlier search never replaces a newer one.
import { onBeforeUnmount, ref, watch, type Ref } from 'vue'
import type { ModCatalogEntry } from './catalog_entry'
import { modsApi } from './builds_api'

export const MOD_SEARCH_DELAY_MS = 200
export const MOD_SEARCH_LIMIT = 40

export async function searchMods(types: readonly string[], q: string): Promise<ModCatalogEntry[]> {
  const asked = types.length ? types : ['']
  try {
    const lists = await Promise.all(
      asked.map((type) => modsApi.catalog({ type: type || undefined, q: q || undefined, limit: MOD_SEARCH_LIMIT })),
    )
    const seen = new Set<string>()
    return lists.flat().filter((mod) => !seen.has(mod.unique_name) && Boolean(seen.add(mod.unique_name)))
  } catch {
    return []
  }
}

export function useModSearch(types: Ref<readonly string[]>, cellKey: Ref<string>) {
  const query = ref('')
  const mods = ref<ModCatalogEntry[]>([])
  const loading = ref(false)
  let ticket = 0
  let typing: ReturnType<typeof setTimeout> | undefined

  async function load(): Promise<void> {
    const mine = ++ticket
    loading.value = true
    const found = await searchMods(types.value, query.value.trim())
    if (mine !== ticket) return
    mods.value = found
    loading.value = false
  }

  watch(
    cellKey,
    () => {
      clearTimeout(typing)
      query.value = ''
      void load()
    },
    { immediate: true },
  )
  function typed(text: string): void {
    query.value = text
    clearTimeout(typing)
    typing = setTimeout(() => void load(), MOD_SEARCH_DELAY_MS)
  }
  onBeforeUnmount(() => clearTimeout(typing))
  return { query, mods, loading, typed }
}
