// Latency of one page-to-native round trip: the shell's command channel (a cheap command of
// its own through the page API) against a bare script-message reply in the plain program,
// both on the same built page. Sequential calls after a warm-up: each timed on its own, then
// one back-to-back stretch for the mean. BENCH_CALLS sets how many.
import { expect, it } from 'vitest'
import { waitFor } from '../e2e/support/processes'
import { startProfiled, startShell, type ProfiledProgram } from '../e2e/support/shell'
import type { Session } from '../e2e/support/webdriver'
import { plainLoop, timedCalls } from './support/page_timing'
import { BARE_BINARY } from './support/programs'
import { useStage } from './support/stage'
import { comparison, median, percentile } from './support/summary'

const WARM_UP = 200
const CALLS = Number(process.env.BENCH_CALLS ?? 5000)
// Timed calls per script run: each run must settle well inside the driver's script timeout.
const BATCH = 1000

type Program = Pick<ProfiledProgram, 'session' | 'stop'>

interface Measured {
  /** ms per call */
  times: number[]
  /** ms for all CALLS back to back */
  plainMs: number
}

async function settle<T>(session: Session, script: string, warmUp: number, count: number): Promise<T> {
  const run = await session.executeAsyncScript<T | { error: string }>(script, warmUp, count)
  if (run && typeof run === 'object' && 'error' in run) throw new Error(`a call failed: ${run.error}`)
  return run as T
}

async function measure(program: Program, api: string, call: string): Promise<Measured> {
  const { session } = program
  try {
    await waitFor(
      async () => (await session.executeScript<boolean>(`return document.readyState === 'complete' && !!(${api})`)) || undefined,
      `${api} on a loaded page`,
      20_000,
    )
    const times: number[] = []
    for (let left = CALLS; left > 0; left -= BATCH) {
      const warmUp = times.length === 0 ? WARM_UP : 0
      const run = await settle<{ times: number[] }>(session, timedCalls(call), warmUp, Math.min(BATCH, left))
      times.push(...run.times)
    }
    const { plainMs } = await settle<{ plainMs: number }>(session, plainLoop(call), WARM_UP, CALLS)
    return { times, plainMs }
  } finally {
    await program.stop()
  }
}

const stage = useStage()

function startBare(): Promise<Program> {
  return startProfiled(stage.display, BARE_BINARY, [`${stage.dist.origin}/index.html`])
}

it(`command round trip: ${CALLS} sequential calls after ${WARM_UP} untimed`, async () => {
  const shell = await measure(
    await startShell({ display: stage.display, mode: 'embed', env: { CV_WEB_URL: stage.deadOrigin } }),
    'window.__SHELL__?.core?.invoke',
    `window.__SHELL__.core.invoke('web_url')`,
  )
  const bare = await measure(
    await startBare(),
    'window.webkit?.messageHandlers?.echo',
    `window.webkit.messageHandlers.echo.postMessage('x')`,
  )
  expect(shell.times).toHaveLength(CALLS)
  expect(bare.times).toHaveLength(CALLS)

  const figure = (label: string, summarize: (run: Measured) => number) =>
    comparison({ label, shell: summarize(shell) * 1000, bare: summarize(bare) * 1000, unit: 'µs', digits: 0 })
  console.log(
    [
      `command round-trip benchmark, ${CALLS} sequential calls (corvel-lab: web_url, bare_webview: echo reply)`,
      figure('one call, median', (run) => median(run.times)),
      figure('one call, p99', (run) => percentile(run.times, 99)),
      figure('back to back, mean', (run) => run.plainMs / CALLS),
    ].join('\n'),
  )
})
