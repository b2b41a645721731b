// Noticing a new build of the web app while it runs, fetching it in the background, and the
// reload with its progress when the user applies it. Only pages served over http(s) poll: the
// copy stored in the shell never changes under it.
import { onBeforeUnmount, onMounted, ref } from 'vue'
import {
  assetPaths,
  downloadProgress,
  HEALTH_RETRY_MS,
  HEALTH_WAIT_MS,
  newBuildOf,
  POLL_JITTER_MS,
  POLL_MS,
  PRE_RELOAD_EVENT,
  PRE_RELOAD_MS,
  PROGRESS_TICK_MS,
  SAFETY_RELOAD_MS,
} from './hotfix'

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms))

async function fresh(path: string, cache: RequestCache): Promise<Response> {
  return fetch(path, { cache, credentials: 'same-origin' })
}

async function prefetchBuild(): Promise<void> {
  const index = await fresh('/', 'reload')
  const html = await index.text()
  for (const path of assetPaths(html)) {
    await fresh(path, 'reload').catch(() => undefined)
  }
}

async function serviceAnswers(): Promise<boolean> {
  try {
    return (await fresh('/api/health', 'no-store')).ok
  } catch {
    return false
  }
}

export function useHotfix(ownBuildId: string, active: boolean) {
  const ready = ref(false)
  const builtAt = ref('—')
  const applying = ref(false)
  const stage = ref('')
  const progress = ref(0)
  let found = false
  let pollTimer: ReturnType<typeof setTimeout> | undefined
  let prefetch: Promise<void> | undefined

  function startPrefetch(): Promise<void> {
    prefetch ??= prefetchBuild().catch(() => undefined)
    return prefetch
  }

  async function check(): Promise<void> {
    if (found) return
    let stamp: unknown
    try {
      const answer = await fresh('/build-stamp.json', 'no-store')
      if (!answer.ok) return
      stamp = await answer.json()
    } catch {
      return
    }
    const build = newBuildOf(stamp, ownBuildId)
    if (!build || found) return
    found = true
    builtAt.value = build.builtAt
    ready.value = true
    void startPrefetch()
  }

  function schedule(): void {
    if (pollTimer !== undefined || found) return
    pollTimer = setTimeout(
      () => {
        pollTimer = undefined
        if (document.visibilityState !== 'visible') return
        void check()
        schedule()
      },
      POLL_MS + Math.random() * POLL_JITTER_MS,
    )
  }

  function onVisibility(): void {
    if (document.visibilityState !== 'visible') {
      clearTimeout(pollTimer)
      pollTimer = undefined
      return
    }
    void check()
    schedule()
  }

  async function waitForService(): Promise<void> {
    const began = Date.now()
    while (!(await serviceAnswers())) {
      if (Date.now() - began >= HEALTH_WAIT_MS) return
      await sleep(HEALTH_RETRY_MS)
    }
  }

  async function apply(): Promise<void> {
    if (applying.value) return
    ready.value = false
    applying.value = true
    const safety = setTimeout(() => window.location.reload(), SAFETY_RELOAD_MS)
    stage.value = '正在获取补丁信息'
    progress.value = 6
    const downloading = startPrefetch()
    stage.value = '正在下载补丁'
    const began = Date.now()
    const creep = setInterval(() => (progress.value = downloadProgress(progress.value, Date.now() - began)), PROGRESS_TICK_MS)
    await downloading
    clearInterval(creep)
    progress.value = 96
    stage.value = '等待服务恢复'
    progress.value = 97
    await waitForService()
    stage.value = '正在应用更新'
    progress.value = 100
    clearTimeout(safety)
    window.dispatchEvent(new Event(PRE_RELOAD_EVENT))
    setTimeout(() => window.location.reload(), PRE_RELOAD_MS)
  }

  onMounted(() => {
    if (!active) return
    document.addEventListener('visibilitychange', onVisibility)
    onVisibility()
  })
  onBeforeUnmount(() => {
    document.removeEventListener('visibilitychange', onVisibility)
    clearTimeout(pollTimer)
  })

  return { ready, builtAt, applying, stage, progress, apply }
}
