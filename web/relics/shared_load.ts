// Loads that overlapping callers share, and the polling of answers the service is still
// building.

export const POLL_MS = 2500
export const POLL_WAITS = 12

/** Calls made while a load runs get that load's promise; a forced call starts a new one. */
export function sharedLoad<T>(run: (force: boolean) => Promise<T>): (options?: { force?: boolean }) => Promise<T> {
  let running: Promise<T> | undefined
  return ({ force = false } = {}) => {
    if (running && !force) return running
    const current = run(force).finally(() => {
      if (running === current) running = undefined
    })
    running = current
    return current
  }
}

/** Asks again every POLL_MS while the answer is still being built, at most POLL_WAITS times. */
export async function pollWhileBuilding<T>(ask: () => Promise<T>, building: (answer: T) => boolean): Promise<T> {
  let answer = await ask()
  for (let waits = 0; building(answer) && waits < POLL_WAITS; waits += 1) {
    await new Promise((resolve) => setTimeout(resolve, POLL_MS))
    answer = await ask()
  }
  return answer
}
