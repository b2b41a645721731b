// The bar's state: the list loaded at mounting and on every "app://ann-refresh", and the
// user's closing of it until the list changes.
import { onBeforeUnmount, onMounted, ref } from 'vue'
import { SOCIAL_PAGE_EVENTS } from '../../social/page_events'
import { announcements } from './announce_api'
import { barClosed, DISMISSED_VERSION_KEY, readList, type AnnouncementList } from './announcements'

function storedVersion(): string | null {
  try {
    return localStorage.getItem(DISMISSED_VERSION_KEY)
  } catch {
    return null
  }
}

export function useAnnounceBar() {
  const list = ref<AnnouncementList>(readList(null))
  const closed = ref(false)
  const centreOpen = ref(false)

  async function load(): Promise<void> {
    let answer
    try {
      answer = await announcements.list()
    } catch {
      return
    }
    list.value = readList(answer)
    closed.value = barClosed(storedVersion(), list.value)
  }

  function close(): void {
    closed.value = true
    try {
      localStorage.setItem(DISMISSED_VERSION_KEY, String(list.value.version))
    } catch {
      // The bar stays closed for this page; the next start shows it again.
    }
  }

  const onRefresh = () => void load()
  onMounted(() => {
    window.addEventListener(SOCIAL_PAGE_EVENTS.annRefresh, onRefresh)
    void load()
  })
  onBeforeUnmount(() => window.removeEventListener(SOCIAL_PAGE_EVENTS.annRefresh, onRefresh))

  return { list, closed, centreOpen, close, load }
}
