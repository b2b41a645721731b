// Moves the clock of a service started with --test-clock, so that a test sees what a minute or
// an hour does to the service's time rules without waiting for it.
import type { RunningService } from './service'

export async function advanceServiceClock(service: RunningService, ms: number): Promise<void> {
  const answer = await fetch(`${service.origin}/api/test/clock`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Requested-With': 'fetch' },
    body: JSON.stringify({ advanceMs: ms }),
  })
  if (!answer.ok) throw new Error(`the service refused to move its clock: ${answer.status} ${await answer.text()}`)
}
