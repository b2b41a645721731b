// The values the room page's parts share: the service clock, the round flags, the relic data
// and the page's loads. One page holds them at a time; its parts reach them by injection.
import { computed, inject, onBeforeUnmount, ref, type InjectionKey } from 'vue'
import { team } from './team_api'
import { roomRelics } from './room_relics'
import type { useRoomStore } from './room_store'

export const SERVER_CLOCK_TICK_MS = 15_000

export function createRoomPage(store: ReturnType<typeof useRoomStore>) {
  const relics = roomRelics()
  const serverClock = ref(Date.now() + store.serverOffset)
  const poolReady = ref(false)
  const warframeList = ref<{ name: string }[]>([])
  const relicValueMap = ref<Record<string, number>>({})
  const roundRunning = computed(() => store.room?.roundState === 'running')
  const roundCompleted = computed(() => store.room?.roundState === 'completed')
  const relicsLocked = computed(() => !store.isCustom && roundRunning.value)
  const membersWithRelic = computed(() => store.members.filter((m) => m.relic))
  const allDropsIn = computed(() => membersWithRelic.value.length > 0 && membersWithRelic.value.every((m) => m.dropName))

  async function loadPageData(): Promise<void> {
    await Promise.all([
      relics.loadRelics(),
      team.warframes().then(
        (answer) => (warframeList.value = Array.isArray(answer?.data) ? answer.data : []),
        () => (warframeList.value = []),
      ),
      relics.relicValues().then((values) => (relicValueMap.value = values)),
    ])
    poolReady.value = true
  }

  /** Ticks while the calling component lives; presence marks follow this clock. */
  function useServerClock(): void {
    const tick = () => (serverClock.value = Date.now() + store.serverOffset)
    tick()
    const timer = setInterval(tick, SERVER_CLOCK_TICK_MS)
    onBeforeUnmount(() => clearInterval(timer))
  }

  function setRelicValue(relic: string, value: unknown): void {
    relicValueMap.value = { ...relicValueMap.value, [relic]: Math.max(0, Number(value) || 0) }
    relics.saveRelicValues(relicValueMap.value)
  }

  return {
    store,
    relics,
    serverClock,
    poolReady,
    warframeList,
    relicValueMap,
    roundRunning,
    roundCompleted,
    relicsLocked,
    membersWithRelic,
    allDropsIn,
    loadPageData,
    useServerClock,
    setRelicValue,
  }
}

export type RoomPage = ReturnType<typeof createRoomPage>
export const ROOM_PAGE: InjectionKey<RoomPage> = Symbol('room page')

export function useRoomPage(): RoomPage {
  const page = inject(ROOM_PAGE)
  if (!page) throw new Error('a room part outside the room page')
  return page
}
