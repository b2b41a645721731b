// Latency of one page-to-native round trip: the shell's command channel (a cheap command of
// its own through the page API) against a bare script-message reply in the plain program,
// both on the same built page. Each call is timed in the page, sequentially, after a warm-up.
import { afterAll, beforeAll, expect, it } from 'vitest'
import { startDisplay, type Display } from '../e2e/support/display'
import { waitFor } from '../e2e/support/processes'
import { makeProfile, type Profile } from '../e2e/support/profile'
import { deadPort } from '../e2e/support/service'
import { startShell, type RunningShell } from '../e2e/support/shell'
import { startDriver, type Driven, type Session } from '../e2e/support/webdriver'
import { serveDist, type DistServer } from './support/dist_server'
import { BARE_BINARY, requireBuilt } from './support/programs'
import { comparison, median, percentile } from './support/summary'

const WARM_UP = 200
const CALLS = Number(process.env.BENCH_CALLS ?? 5000)
// Calls per script run: each run must settle well inside the driver's script timeout.
const BATCH = 1000

// `arguments`: how many calls to make untimed, how many to time, then the driver's callback.
function timedCalls(call: string): string {
  return `
    const [warmUp, count, done] = arguments
    const call = () => ${call}
    ;(async () => {
      for (let i = 0; i < warmUp; i++) await call()
      const times = []
      for (let i = 0; i < count; i++) {
        const started = performance.now()
        await call()
        times.push(performance.now() - started)
      }
      done({ times })
    })().catch((error) => done({ error: String(error && error.message !== undefined ? error.message : error) }))`
}

const SHELL_CALL = timedCalls(`window.__SHELL__.core.invoke('web_url')`)
const BARE_CALL = timedCalls(`window.webkit.messageHandlers.echo.postMessage('x')`)

async function roundTrips(session: Session, script: string): Promise<number[]> {
  const times: number[] = []
  for (let left = CALLS; left > 0; left -= BATCH) {
    const warmUp = times.length === 0 ? WARM_UP : 0
    const run = await session.executeAsyncScript<{ times: number[] } | { error: string }>(
      script,
      warmUp,
      Math.min(BATCH, left),
    )
    if ('error' in run) throw new Error(`a call failed: ${run.error}`)
    times.push(...run.times)
  }
  return times
}

async function ready(session: Session, api: string): Promise<void> {
  await waitFor(
    async () => (await session.executeScript<boolean>(`return document.readyState === 'complete' && !!(${api})`)) || undefined,
    `${api} on a loaded page`,
    20_000,
  )
}

let display: Display
let dist: DistServer
let deadOrigin: string

beforeAll(async () => {
  requireBuilt()
  display = await startDisplay()
  dist = await serveDist()
  deadOrigin = `http://127.0.0.1:${await deadPort()}`
})

afterAll(async () => {
  await dist?.stop()
  await display?.stop()
})

async function shellTimes(): Promise<number[]> {
  let shell: RunningShell | undefined
  try {
    shell = await startShell({ display, mode: 'embed', env: { CV_WEB_URL: deadOrigin } })
    await ready(shell.session, 'window.__SHELL__?.core?.invoke')
    return await roundTrips(shell.session, SHELL_CALL)
  } finally {
    await shell?.stop()
  }
}

async function bareTimes(): Promise<number[]> {
  const profile: Profile = makeProfile()
  let driven: Driven | undefined
  try {
    driven = await startDriver({
      binary: BARE_BINARY,
      args: [`${dist.origin}/index.html`],
      env: { ...display.env, ...profile.env },
    })
    await ready(driven.session, 'window.webkit?.messageHandlers?.echo')
    return await roundTrips(driven.session, BARE_CALL)
  } finally {
    await driven?.stop()
    profile.remove()
  }
}

it(`command round trip: ${CALLS} sequential calls after ${WARM_UP} untimed`, async () => {
  const shell = await shellTimes()
  const bare = await bareTimes()
  expect(shell).toHaveLength(CALLS)
  expect(bare).toHaveLength(CALLS)

  const figure = (label: string, summarize: (times: number[]) => number) =>
    comparison({ label, shell: summarize(shell) * 1000, bare: summarize(bare) * 1000, unit: 'µs', digits: 0 })
  console.log(
    [
      `command round-trip benchmark, ${CALLS} sequential calls (corvel-lab: web_url, bare_webview: echo reply)`,
      figure('round trip, median', median),
      figure('round trip, p99', (times) => percentile(times, 99)),
    ].join('\n'),
  )
})
