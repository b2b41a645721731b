// Whether the service answers: every request outcome writes `up`, and the probe asks
// "/healthz" on its own, one probe at a time.
import { reactive } from 'vue'
import { apiFetch } from './transport'

export interface HealthState {
  up: boolean
  /** A probe is running. */
  checking: boolean
}

export const healthState = reactive<HealthState>({ up: true, checking: false })

export async function checkHealth(): Promise<boolean> {
  if (healthState.checking) return healthState.up
  healthState.checking = true
  try {
    const answer = await apiFetch('/healthz', { method: 'GET' })
    // Unread bodies from the shell's facility hold its connection to the service.
    void answer.body?.cancel().catch(() => undefined)
    healthState.up = answer.ok
  } catch {
    healthState.up = false
  } finally {
    healthState.checking = false
  }
  return healthState.up
}
