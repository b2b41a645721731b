// The countdown of a room code locked after too many wrong passwords. It writes its text into
// the dialog's error line and says when it ran out, so the dialog can check the code again.
import { ref, type Ref } from 'vue'
import { lockEnd, lockSeconds, lockText } from './lobby_rules'

export function joinLock(error: Ref<string>, onEnd: () => void) {
  const locked = ref(false)
  let timer: ReturnType<typeof setInterval> | undefined

  function stop(): void {
    clearInterval(timer)
    timer = undefined
  }

  function start(until: number | undefined): void {
    stop()
    locked.value = true
    const end = lockEnd(until, Date.now())
    const tick = () => {
      const seconds = lockSeconds(end, Date.now())
      error.value = lockText(seconds)
      if (seconds > 0) return
      stop()
      locked.value = false
      error.value = ''
      onEnd()
    }
    tick()
    timer = setInterval(tick, 1000)
  }

  return { locked, start, stop }
}
