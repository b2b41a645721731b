// A tooltip that opens 150 ms after the pointer enters its anchor and closes 200 ms after it
// leaves, unless the pointer has moved onto the tooltip itself.
import { onBeforeUnmount, ref, shallowRef } from 'vue'

export const TIP_OPEN_MS = 150
export const TIP_CLOSE_MS = 200

export function useHoverTip<T>() {
  const shown = shallowRef<{ item: T; rect: DOMRect } | null>(null)
  const overTip = ref(false)
  let timer: ReturnType<typeof setTimeout> | undefined

  function enter(item: T, anchor: Element): void {
    clearTimeout(timer)
    timer = setTimeout(() => (shown.value = { item, rect: anchor.getBoundingClientRect() }), TIP_OPEN_MS)
  }
  function leave(): void {
    clearTimeout(timer)
    timer = setTimeout(() => {
      if (!overTip.value) shown.value = null
    }, TIP_CLOSE_MS)
  }
  const tipEnter = () => (overTip.value = true)
  function tipLeave(): void {
    overTip.value = false
    leave()
  }
  onBeforeUnmount(() => clearTimeout(timer))
  return { shown, enter, leave, tipEnter, tipLeave }
}
