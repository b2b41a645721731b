// Two-click confirmation for a component's buttons: the first click of a key arms it and shows
// its armed text, a second click within the window acts. One key is armed at a time.
import { onBeforeUnmount, ref } from 'vue'
import { ARM_CONFIRM_MS } from './shared'
import { createArm } from './trade_rules'

export function useArm() {
  const arm = createArm(ARM_CONFIRM_MS)
  const armed = ref<string | null>(null)
  let disarm: ReturnType<typeof setTimeout> | undefined
  onBeforeUnmount(() => clearTimeout(disarm))

  /** Whether this click of the key acts; a first click arms it for a while. */
  function confirmed(key: string): boolean {
    const fire = arm.click(key)
    armed.value = fire ? null : key
    clearTimeout(disarm)
    if (!fire) disarm = setTimeout(() => (armed.value = arm.armedKey()), ARM_CONFIRM_MS + 10)
    return fire
  }

  return { armed, confirmed }
}
