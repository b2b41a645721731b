// Once per page: the alive marker, and on a fresh start the subscriptions active right now,
// shown once since their events may have been missed while the app was away.
import { defineStore } from 'pinia'
import { ref, watch } from 'vue'
import { socialApi, type ActiveSubscription } from '../../social/social_api'
import { ALIVE_KEY, ALIVE_WRITE_MS, isFreshStart } from './alive'
import { useReleaseStore } from './release_check'

export const useAliveStore = defineStore('alive', () => {
  const fresh = ref<boolean | null>(null)
  const markerStarted = ref(false)
  const subsChecked = ref(false)
  const activeSubs = ref<ActiveSubscription[]>([])
  const subsOpen = ref(false)
  return { fresh, markerStarted, subsChecked, activeSubs, subsOpen }
})

function readAlive(): string | null {
  try {
    return localStorage.getItem(ALIVE_KEY)
  } catch {
    return null
  }
}

function writeAlive(): void {
  try {
    localStorage.setItem(ALIVE_KEY, String(Date.now()))
  } catch {
    // The next start counts as fresh.
  }
}

function decideFresh(): boolean {
  const store = useAliveStore()
  store.fresh ??= isFreshStart(readAlive(), Date.now())
  return store.fresh
}

export function startAliveMarker(): void {
  const store = useAliveStore()
  if (store.markerStarted) return
  store.markerStarted = true
  decideFresh()
  writeAlive()
  setInterval(writeAlive, ALIVE_WRITE_MS)
  window.addEventListener('beforeunload', writeAlive)
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') writeAlive()
  })
}

async function showActiveSubscriptions(): Promise<void> {
  const answer = await socialApi.subsActive()
  const items = answer?.items ?? []
  if (items.length === 0) return
  const release = useReleaseStore()
  if (release.open) {
    await new Promise<void>((resolve) => {
      const stop = watch(
        () => release.open,
        (open) => {
          if (open) return
          stop()
          resolve()
        },
      )
    })
  }
  const store = useAliveStore()
  store.activeSubs = items
  store.subsOpen = true
}

export function checkActiveSubscriptions(delay = 2200): void {
  const store = useAliveStore()
  if (store.subsChecked) return
  store.subsChecked = true
  if (!decideFresh()) return
  setTimeout(() => void showActiveSubscriptions().catch(() => undefined), delay)
}
