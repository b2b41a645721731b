// The resend cooldown shared by the verify and reset views: a count of seconds that falls
// once a second and ends with the page.
import { onBeforeUnmount, ref } from 'vue'

export function useCooldown() {
  const seconds = ref(0)
  let timer: ReturnType<typeof setInterval> | undefined

  function stop() {
    if (timer !== undefined) clearInterval(timer)
    timer = undefined
  }

  function start(from = 60) {
    stop()
    seconds.value = from
    timer = setInterval(() => {
      seconds.value = Math.max(0, seconds.value - 1)
      if (seconds.value === 0) stop()
    }, 1000)
  }

  function reset() {
    stop()
    seconds.value = 0
  }

  onBeforeUnmount(stop)
  return { seconds, start, reset }
}
