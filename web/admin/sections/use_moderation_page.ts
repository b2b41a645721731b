// A moderation list read from the service a page at a time: the page, its rows, the total, the
// failure, and the reload that moves back to the page that is now last when a decision leaves the
// page it was on empty.
import { computed, ref, type Ref } from 'vue'
import { pageCount } from '../../shell/format/paging'
import type { Paged } from '../admin_api'
import { errorText } from '../admin_rules'
import { MODERATION_PAGE_SIZE } from './moderation_rules'

export function useModerationPage<Item>(fetchPage: (page: number) => Promise<Paged<Item>>) {
  const page = ref(1)
  const items = ref([]) as Ref<Item[]>
  const total = ref(0)
  const failure = ref('')
  const pages = computed(() => pageCount(total.value, MODERATION_PAGE_SIZE))

  async function load(): Promise<void> {
    failure.value = ''
    try {
      const shown = await fetchPage(page.value)
      total.value = shown.total
      items.value = shown.items
      if (page.value > pages.value) {
        page.value = pages.value
        return load()
      }
    } catch (error) {
      failure.value = errorText(error, '加载失败')
    }
  }

  function goPage(next: number) {
    page.value = next
    void load()
  }

  return { page, items, total, failure, pages, load, goPage }
}
