// Timing single calls inside a page whose clock ticks in whole milliseconds: WebKit floors
// performance.now() to 1 ms unless the page is cross-origin isolated, and a round trip takes
// far less. Each call starts right on a tick; the unused rest of the tick it ends in is
// read off a spin loop to the next tick, and one more spin across a whole tick gives the spin
// rate. That rate is counted in the very loop that times the calls: counted anywhere else it
// is off by about a tenth, depending on how the engine compiled the code at the time. The
// price: timed calls come 1 to 2 ms apart, and a call after an idle gap is slower than one
// straight after another, hence the plain loop beside it.
//
// The scripts' `arguments`: untimed calls, timed calls, then the driver's callback, which gets
// { times } (ms per call), { plainMs } (the whole of a plain loop) or { error }.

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
  const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1]
  const timed = async (count) => {
    const elapsed = []
    const rest = []
    const rates = []
    let tickMs
    let start = nextTick().time
    for (let i = 0; i < count; i++) {
      await call()
      const end = nextTick()
      const whole = nextTick()
      elapsed.push(end.time - start)
      rest.push(end.spins)
      rates.push(whole.spins)
      tickMs = whole.time - end.time
      start = whole.time
    }
    const spinsPerTick = median(rates)
    return elapsed.map((ms, i) => ms - (rest[i] / spinsPerTick) * tickMs)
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

/** Per-call times; the warm-up runs the same loop so the timing code is compiled too. */
export function timedCalls(call: string): string {
  return script(call, `await timed(warmUp); done({ times: await timed(count) })`)
}

/** One stretch of back-to-back calls with no gaps: only their mean can be read. */
export function plainLoop(call: string): string {
  return script(
    call,
    `for (let i = 0; i < warmUp; i++) await call()
      const started = now()
      for (let i = 0; i < count; i++) await call()
      done({ plainMs: now() - started })`,
  )
}
