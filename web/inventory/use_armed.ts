// A destructive button that acts only on a second press of the same key within a time.
import { onScopeDispose, ref } from 'vue'

export const ARM_MS = 3000

export function useArmed(ms = ARM_MS) {
  const armed = ref<string | null>(null)
  let timer: ReturnType<typeof setTimeout> | undefined

  function disarm() {
    clearTimeout(timer)
    armed.value = null
  }

  /** True on the second press of the same key while armed; the first press arms it. */
  function press(key: string): boolean {
    if (armed.value === key) {
      disarm()
      return true
    }
    clearTimeout(timer)
    armed.value = key
    timer = setTimeout(() => (armed.value = null), ms)
    return false
  }

  onScopeDispose(disarm)
  return { armed, press, disarm }
}
