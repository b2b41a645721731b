// Whether the service answers: every request outcome writes `up`, and the probe asks
// "/healthz" on its own, one probe at a time.
import { defineStore, getActivePinia } from 'pinia'
import { ref } from 'vue'
import { apiFetch } from './transport'

export const useHealthStore = defineStore('health', () => {
  const up = ref(true)
  /** A probe is running. */
  const checking = ref(false)

  async function check(): Promise<boolean> {
    if (checking.value) return up.value
    checking.value = true
    try {
      const answer = await apiFetch('/healthz', { method: 'GET' })
      // Unread bodies from the shell's facility hold its connection to the service.
      void answer.body?.cancel().catch(() => undefined)
      up.value = answer.ok
    } catch {
      up.value = false
    } finally {
      checking.value = false
    }
    return up.value
  }

  return { up, checking, check }
})

/** What a request found; pages without stores (the shell's other windows) keep no flag. */
export function reportReachable(reachable: boolean): void {
  if (getActivePinia()) useHealthStore().up = reachable
}
