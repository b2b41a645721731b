// The centre's state while open: the card shown, its 8-second countdown (held while the
// pointer is over the card), the clock of the time-left texts, the tab and the open history row.
import { onBeforeUnmount, ref, watch, type Ref } from 'vue'
import { announcements } from './announce_api'
import type { Announcement } from './announcements'

const CARD_SECONDS = 8
const TICK_MS = 1000
const CLOCK_MS = 30_000

export type CentreTab = 'current' | 'history'

export function useAnnounceCenter(open: Ref<boolean>, items: Ref<Announcement[]>) {
  const index = ref(0)
  const countdown = ref(CARD_SECONDS)
  const tab = ref<CentreTab>('current')
  const hovering = ref(false)
  const now = ref(Date.now())
  const expanded = ref<string | null>(null)
  let ticker: ReturnType<typeof setInterval> | undefined
  let clock: ReturnType<typeof setInterval> | undefined

  function go(to: number): void {
    const count = items.value.length
    if (count === 0) return
    index.value = ((to % count) + count) % count
    countdown.value = CARD_SECONDS
  }

  function tick(): void {
    if (hovering.value || items.value.length < 2) return
    if (countdown.value <= 1) go(index.value + 1)
    else countdown.value -= 1
  }

  function stop(): void {
    clearInterval(ticker)
    clearInterval(clock)
    ticker = clock = undefined
  }

  function start(): void {
    index.value = 0
    tab.value = 'current'
    countdown.value = CARD_SECONDS
    now.value = Date.now()
    stop()
    ticker = setInterval(tick, TICK_MS)
    clock = setInterval(() => (now.value = Date.now()), CLOCK_MS)
    announcements.markSeen().catch(() => undefined)
  }

  function toggleRow(id: string): void {
    expanded.value = expanded.value === id ? null : id
  }

  watch(open, (isOpen) => (isOpen ? start() : stop()), { immediate: true })
  onBeforeUnmount(stop)

  return { index, countdown, tab, hovering, now, expanded, go, toggleRow }
}
