// A number that counts up to its target in 900 ms on an ease-out curve, or jumps there when
// the user prefers reduced motion.
import { onBeforeUnmount, ref, watch, type Ref } from 'vue'
import { easeOutCubic } from './centre_rules'

const DURATION_MS = 900

function reducedMotion(): boolean {
  return typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches
}

export function useCountUp(target: Ref<number>) {
  const shown = ref(0)
  let frame: number | undefined

  function stop() {
    if (frame !== undefined) cancelAnimationFrame(frame)
    frame = undefined
  }

  function run(to: number) {
    stop()
    const from = shown.value
    if (reducedMotion() || typeof requestAnimationFrame !== 'function') {
      shown.value = to
      return
    }
    const start = performance.now()
    const step = (now: number) => {
      const t = Math.min(1, (now - start) / DURATION_MS)
      shown.value = Math.round(from + (to - from) * easeOutCubic(t))
      frame = t < 1 ? requestAnimationFrame(step) : undefined
    }
    frame = requestAnimationFrame(step)
  }

  watch(target, run, { immediate: true })
  onBeforeUnmount(stop)
  return shown
}
