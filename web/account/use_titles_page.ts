// The title centre's state: own titles and the catalogue, what is worn, what is previewed,
// and wearing or taking off one title at a time.
import { computed, ref } from 'vue'
import { showToast } from '../shell/kit/toast'
import { normalizeError } from './api_error'
import { titlesApi } from './titles_api'
import { afterToggle, collectionProgress, collectionTotal, equippedOf, lockedOf, type OwnTitle, type Title } from './titles'

export function useTitlesPage() {
  const own = ref<OwnTitle[]>([])
  const catalogue = ref<Title[]>([])
  const loading = ref(true)
  const busy = ref(false)
  const previewed = ref<Title | null>(null)

  const equipped = computed(() => equippedOf(own.value))
  const locked = computed(() => lockedOf(own.value, catalogue.value))
  const total = computed(() => collectionTotal(own.value, catalogue.value))
  const progress = computed(() => collectionProgress(own.value, catalogue.value))
  const shown = computed<Title | undefined>(() => previewed.value ?? equipped.value)
  const previewLabel = computed(() => (previewed.value ? `试穿「${previewed.value.displayName}」` : '跟随当前佩戴 · 悬停称号可试穿'))

  async function load(): Promise<void> {
    loading.value = true
    try {
      const [mine, all] = await Promise.all([titlesApi.mine(), titlesApi.catalog()])
      own.value = mine?.titles ?? []
      catalogue.value = all?.titles ?? []
    } catch (err) {
      showToast(normalizeError(err).message, 'error')
    } finally {
      loading.value = false
    }
  }

  async function toggle(title: OwnTitle): Promise<void> {
    if (busy.value) return
    busy.value = true
    try {
      await titlesApi.equip(title.id, !title.equipped)
      own.value = afterToggle(own.value, title.id)
      showToast(title.equipped ? `已卸下「${title.displayName}」` : `已佩戴「${title.displayName}」`, 'success')
    } catch (err) {
      showToast(normalizeError(err).message, 'error')
    } finally {
      busy.value = false
    }
  }

  function takeOff(): void {
    if (equipped.value) void toggle(equipped.value)
  }

  return { own, catalogue, loading, busy, previewed, equipped, locked, total, progress, shown, previewLabel, load, toggle, takeOff }
}
