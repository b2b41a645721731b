// The deck's life: the shown module from the hash, its refresh timer, the prewarm of the
// others and the status poll. Every timer ends with the page; the cache stays.
import { onBeforeUnmount, onMounted, reactive, ref, watch } from 'vue'
import { useRoute, useRouter } from 'vue-router'
import { ensureFresh, hubEntry, loadHubModule, refreshDelay } from './hub_cache'
import { HUB_MODULES, moduleFromHash } from './hub_registry'
import { world, type WorldStatus } from './world_api'

const PREWARM_START_MS = 600
const PREWARM_GAP_MS = 320
const STATUS_POLL_MS = 60_000

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms))

export function useHub() {
  const route = useRoute()
  const router = useRouter()
  const shown = ref(moduleFromHash(route.hash))
  const due = reactive(new Map<string, number>())
  const status = ref<WorldStatus | null>(null)
  const timers = new Map<string, ReturnType<typeof setTimeout>>()
  let alive = true
  let poll: ReturnType<typeof setInterval> | undefined

  const clearTimer = (key: string) => {
    const timer = timers.get(key)
    if (timer !== undefined) clearTimeout(timer)
    timers.delete(key)
    due.delete(key)
  }
  const clearTimers = () => [...timers.keys()].forEach(clearTimer)

  function scheduleHubRefresh(key: string): void {
    clearTimer(key)
    if (!alive) return
    const delay = refreshDelay(key, hubEntry(key).resp)
    due.set(key, Date.now() + delay)
    timers.set(
      key,
      setTimeout(async () => {
        timers.delete(key)
        due.delete(key)
        await loadHubModule(key)
        if (alive && shown.value === key) scheduleHubRefresh(key)
      }, delay),
    )
  }

  async function enter(key: string): Promise<void> {
    clearTimers()
    await ensureFresh(key)
    if (alive && shown.value === key) scheduleHubRefresh(key)
  }

  async function reload(): Promise<void> {
    const key = shown.value
    await loadHubModule(key)
    if (alive && shown.value === key) scheduleHubRefresh(key)
  }

  function select(key: string): void {
    if (key === shown.value) return
    void router.replace({ hash: `#/${key}` })
  }

  async function prewarm(): Promise<void> {
    await wait(PREWARM_START_MS)
    for (const { key } of HUB_MODULES) {
      if (!alive) return
      if (key === shown.value) continue
      await ensureFresh(key).catch(() => undefined)
      await wait(PREWARM_GAP_MS)
    }
  }

  async function fetchStatus(): Promise<void> {
    try {
      status.value = (await world.status()).data ?? null
    } catch {
      status.value = null
    }
  }

  // Only the deck's own hash: leaving the page changes the route before the page goes.
  const deckPath = route.path
  watch(
    () => route.hash,
    (hash) => {
      if (route.path !== deckPath) return
      const key = moduleFromHash(hash)
      if (key === shown.value) return
      shown.value = key
      void enter(key)
    },
  )

  onMounted(() => {
    if (route.hash !== `#/${shown.value}`) void router.replace({ hash: `#/${shown.value}` })
    void enter(shown.value)
    HUB_MODULES.forEach((entry) => void entry.view().catch(() => undefined))
    void fetchStatus()
    poll = setInterval(() => {
      if (document.visibilityState !== 'hidden') void fetchStatus()
    }, STATUS_POLL_MS)
    void prewarm()
  })

  onBeforeUnmount(() => {
    alive = false
    clearInterval(poll)
    clearTimers()
  })

  return { shown, due, status, select, reload }
}
