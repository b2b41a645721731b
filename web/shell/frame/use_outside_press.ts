// A floating panel closes on a pointer press outside it and on Escape; its document
// listeners live as long as the component.
import { onBeforeUnmount, onMounted, type Ref } from 'vue'

export function useOutsidePress(inside: Ref<HTMLElement | undefined>, close: (byEscape: boolean) => void) {
  const onPress = (event: PointerEvent) => {
    if (inside.value && !inside.value.contains(event.target as Node)) close(false)
  }
  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Escape') close(true)
  }
  onMounted(() => {
    document.addEventListener('pointerdown', onPress)
    document.addEventListener('keydown', onKey)
  })
  onBeforeUnmount(() => {
    document.removeEventListener('pointerdown', onPress)
    document.removeEventListener('keydown', onKey)
  })
}
