// The public room list: loaded on opening, every minute while the page is in view, when it
// comes back into view, and on demand. A load shows its spinner for at least half a second,
// so a burst of clicks gives one request.
import { computed, ref } from 'vue'
import { errorMessage } from '../shell/format/error_message'
import { orderRooms } from './lobby_rules'
import type { LobbyRoom } from './room_types'
import { LAST_OBSERVED_KEY, readFromSession } from './storage_keys'
import { team } from './team_api'

export const LOBBY_REFRESH_MS = 60_000
export const MIN_SPIN_MS = 500

export function useLobbyList() {
  const rooms = ref<LobbyRoom[]>([])
  const myRoom = ref<{ code: string } | null>(null)
  const loading = ref(false)
  const refreshing = ref(false)
  const error = ref('')
  const lastObserved = ref(readFromSession(LAST_OBSERVED_KEY).toUpperCase())
  let timer: ReturnType<typeof setInterval> | undefined
  let stopped = false

  const ordered = computed(() => orderRooms(rooms.value, lastObserved.value))
  const isMine = (room: LobbyRoom) => Boolean(room.isMine) || room.code === myRoom.value?.code
  const isObserved = (room: LobbyRoom) => !isMine(room) && lastObserved.value !== '' && room.code.toUpperCase() === lastObserved.value
  const observedRoom = computed(() => rooms.value.find((room) => room.code.toUpperCase() === lastObserved.value))
  const showObserveCard = computed(() => lastObserved.value !== '' && !(observedRoom.value && isMine(observedRoom.value)))

  async function load(): Promise<void> {
    if (loading.value) return
    const started = Date.now()
    loading.value = true
    refreshing.value = true
    try {
      const answer = await team.lobby()
      rooms.value = Array.isArray(answer?.rooms) ? answer.rooms : []
      myRoom.value = answer?.myRoom ?? null
      error.value = ''
    } catch (failure) {
      error.value = errorMessage(failure, '加载失败')
    }
    await new Promise((resolve) => setTimeout(resolve, Math.max(0, MIN_SPIN_MS - (Date.now() - started))))
    loading.value = false
    refreshing.value = false
  }

  const onVisibility = () => {
    if (document.visibilityState === 'visible') void load()
  }

  async function start(): Promise<void> {
    document.addEventListener('visibilitychange', onVisibility)
    await load()
    if (stopped) return
    timer = setInterval(() => {
      if (document.visibilityState !== 'hidden') void load()
    }, LOBBY_REFRESH_MS)
  }

  function stop(): void {
    stopped = true
    clearInterval(timer)
    document.removeEventListener('visibilitychange', onVisibility)
  }

  return {
    rooms,
    ordered,
    myRoom,
    loading,
    refreshing,
    error,
    lastObserved,
    observedRoom,
    showObserveCard,
    isMine,
    isObserved,
    load,
    start,
    stop,
  }
}
