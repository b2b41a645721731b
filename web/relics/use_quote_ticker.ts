// A one-second clock for the quote freshness lines, which also asks again for the quotes of
// the relics it watches once their freshness says they are due. It runs while `running`
// holds and ends with the component.
import { onBeforeUnmount, reactive, ref, watch } from 'vue'
import { useRelicStore } from './store'

const TICK_MS = 1000

export function useQuoteTicker(watched: () => string[], running: () => boolean) {
  const relics = useRelicStore()
  const now = ref(Date.now())
  const refreshing = reactive(new Set<string>())
  let timer: ReturnType<typeof setInterval> | undefined

  function refresh(relic: string): void {
    const rewards = relics.relicRewards(relic)
    refreshing.add(relic)
    relics
      .ensureQuotes(rewards.map(relics.slugOf))
      .catch(() => undefined)
      .finally(() => refreshing.delete(relic))
  }

  function tick(): void {
    now.value = Date.now()
    for (const relic of watched()) {
      if (!refreshing.has(relic) && relics.quoteFreshness(relics.relicRewards(relic), now.value).shouldRefresh) refresh(relic)
    }
  }

  function stop(): void {
    clearInterval(timer)
    timer = undefined
  }

  watch(
    running,
    (on) => {
      if (!on) return stop()
      if (timer === undefined) timer = setInterval(tick, TICK_MS)
    },
    { immediate: true },
  )
  onBeforeUnmount(stop)
  return { now, refreshing }
}
