// The build list: tab, searches, sort and page, loaded through the builds API.
import { onBeforeUnmount, ref, watch } from 'vue'
import { errorMessage } from '../shell/format/error_message'
import type { BuildListItem } from './build_types'
import { buildsApi } from './builds_api'
import { pageCount } from './build_list'

export const SEARCH_DELAY_MS = 250

export function useBuildList() {
  const scope = ref('mine')
  const q = ref('')
  const item = ref('')
  const sort = ref('new')
  const page = ref(1)
  const items = ref<BuildListItem[]>([])
  const total = ref(0)
  const pages = ref(1)
  const error = ref('')
  const loading = ref(false)
  let asked = 0
  let typing: ReturnType<typeof setTimeout> | undefined

  async function load(): Promise<void> {
    const ticket = ++asked
    loading.value = true
    try {
      const answer = await buildsApi.list({
        scope: scope.value,
        q: q.value.trim(),
        item: item.value.trim(),
        sort: sort.value,
        page: page.value,
      })
      if (ticket !== asked) return
      items.value = answer.items
      total.value = answer.total
      error.value = ''
    } catch (failure) {
      if (ticket !== asked) return
      items.value = []
      total.value = 0
      error.value = errorMessage(failure, '加载失败')
    } finally {
      if (ticket === asked) {
        pages.value = pageCount(total.value)
        loading.value = false
      }
    }
  }

  function fromFirstPage(): void {
    if (page.value === 1) void load()
    else page.value = 1
  }

  watch([scope, sort], fromFirstPage)
  watch(page, () => void load())
  watch([q, item], () => {
    clearTimeout(typing)
    typing = setTimeout(fromFirstPage, SEARCH_DELAY_MS)
  })
  onBeforeUnmount(() => clearTimeout(typing))

  return { scope, q, item, sort, page, items, total, pages, error, loading, load }
}
