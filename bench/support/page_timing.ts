// Timing single calls inside a page whose clock ticks in whole milliseconds: WebKit floors
// performance.now() to 1 ms unless the page is cross-origin isolated, and a round trip takes
// far less. Each call starts right on a tick; the unused part of the millisecond it ends in
// is read off a spin loop whose iterations per tick were counted just before.
//
// The script's `arguments`: untimed calls, timed calls, then the driver's callback, which gets
// { times } (ms per call), { plainMs } (the whole run of a plain loop) or { error }.

const CLOCK = `
  const now = () => performance.now()
  // Spins to the next tick: its time and how many iterations it took to get there.
  const nextTick = () => {
    const last = now()
    let spins = 0
    let time
    while ((time = now()) === last) spins++
    return { time, spins }
  }
  const calibrate = () => {
    const rates = []
    for (let i = 0; i < 41; i++) {
      nextTick()
      rates.push(nextTick().spins)
    }
    rates.sort((a, b) => a - b)
    return rates[rates.length >> 1]
  }
  const timed = async (count) => {
    const spinsPerMs = calibrate()
    const times = []
    let start = nextTick().time
    for (let i = 0; i < count; i++) {
      await call()
      const end = nextTick()
      times.push(end.time - start - end.spins / spinsPerMs)
      start = end.time
    }
    return times
  }`

function script(call: string, body: string): string {
  return `
    const [warmUp, count, done] = arguments
    const call = () => ${call}
    ${CLOCK}
    ;(async () => {
      ${body}
    })().catch((error) => done({ error: String(error && error.message !== undefined ? error.message : error) }))`
}

/** Per-call times; the warm-up runs the same loop so the clock code is compiled too. */
export function timedCalls(call: string): string {
  return script(call, `await timed(warmUp); done({ times: await timed(count) })`)
}

/** One stretch of back-to-back calls: its mean cross-checks the per-call times. */
export function plainLoop(call: string): string {
  return script(
    call,
    `for (let i = 0; i < warmUp; i++) await call()
      const started = now()
      for (let i = 0; i < count; i++) await call()
      done({ plainMs: now() - started })`,
  )
}
