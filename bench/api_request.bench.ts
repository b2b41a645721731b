// Latency of one JSON request to the service from a page: `apiRequest` in a stored page,
// which sends through the shell's HTTP facility, against the same `apiRequest` in the
// service's own page in the same shell, where it is the page's fetch. Same request, same
// service, same window; the ratio is the facility's price (goal: at most 1.5).
// BENCH_API_CALLS sets how many sequential requests.
import { expect, it } from 'vitest'
import { clientBundle } from '../e2e/support/page_bundle'
import { waitFor } from '../e2e/support/processes'
import { startService } from '../e2e/support/service'
import { APP_PAGE, startShell } from '../e2e/support/shell'
import type { Session } from '../e2e/support/webdriver'
import { plainLoop, timedCalls } from './support/page_timing'
import { useStage } from './support/stage'
import { median, percentile } from './support/summary'

const WARM_UP = 50
const CALLS = Number(process.env.BENCH_API_CALLS ?? 1000)
const BATCH = 250
const CLIENT = '__clientUnderTest'
const CALL = `window.${CLIENT}.apiRequest('/healthz')`

interface Measured {
  times: number[]
  plainMs: number
}

async function settle<T>(session: Session, script: string, ...args: unknown[]): Promise<T> {
  const run = await session.executeAsyncScript<T | { error: string }>(script, ...args)
  if (run && typeof run === 'object' && 'error' in run) throw new Error(`a request failed: ${run.error}`)
  return run as T
}

// Loads the client into the page at `url`, pointed at the service, and times its requests.
async function measure(session: Session, url: string, service: string, bundle: string): Promise<Measured> {
  await session.navigate(url)
  await waitFor(
    async () =>
      (await session.executeScript<boolean>(`return document.readyState === 'complete' && location.href.startsWith(arguments[0])`, url)) ||
      undefined,
    `${url} loaded`,
    20_000,
  )
  await settle(session, `${bundle}\nwindow.${CLIENT}.initApi(arguments[0]).then(() => arguments[1](true))`, service)
  const times: number[] = []
  for (let left = CALLS; left > 0; left -= BATCH) {
    const run = await settle<{ times: number[] }>(session, timedCalls(CALL), times.length === 0 ? WARM_UP : 0, Math.min(BATCH, left))
    times.push(...run.times)
  }
  const { plainMs } = await settle<{ plainMs: number }>(session, plainLoop(CALL), WARM_UP, CALLS)
  return { times, plainMs }
}

const stage = useStage()

it(`apiRequest round trip: ${CALLS} sequential requests, stored page against the service's page`, async () => {
  const bundle = await clientBundle(CLIENT)
  const service = await startService()
  const shell = await startShell({ display: stage.display, mode: 'embed', env: { CV_WEB_URL: `${service.origin}/` } })
  try {
    const stored = await measure(shell.session, APP_PAGE, service.origin, bundle)
    const served = await measure(shell.session, `${service.origin}/`, service.origin, bundle)
    expect(stored.times).toHaveLength(CALLS)
    expect(served.times).toHaveLength(CALLS)
    const line = (label: string, summarize: (run: Measured) => number) => {
      const [a, b] = [summarize(stored), summarize(served)]
      return `${label.padEnd(22)} stored page ${a.toFixed(3).padStart(8)} ms   service page ${b.toFixed(3).padStart(8)} ms   ratio ${(a / b).toFixed(2)}`
    }
    console.log(
      [
        `apiRequest benchmark, ${CALLS} sequential GET /healthz (stored page: the shell's HTTP facility; service page: fetch); goal: ratio at most 1.5`,
        line('one request, median', (run) => median(run.times)),
        line('one request, p99', (run) => percentile(run.times, 99)),
        line('back to back, mean', (run) => run.plainMs / CALLS),
      ].join('\n'),
    )
  } finally {
    await shell.stop()
    await service.stop()
  }
})
