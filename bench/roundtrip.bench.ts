// Latency of one page-to-native round trip: the shell's command channel (a cheap command of
// its own through the page API) against a bare script-message reply in the plain program,
// both on the same built page. Sequential calls after a warm-up: each timed on its own, then
// one back-to-back stretch for the mean. BENCH_CALLS sets how many. Both programs run at once
// and take turns batch by batch, so that the load of a shared machine, which comes and goes,
// falls on both alike: the tail figures are only comparable that way.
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

interface Side {
  program: Program
  /** the page's means to call, present once the page is ready */
  api: string
  call: string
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

async function ready({ program, api }: Side): Promise<void> {
  await waitFor(
    async () => (await program.session.executeScript<boolean>(`return document.readyState === 'complete' && !!(${api})`)) || undefined,
    `${api} on a loaded page`,
    20_000,
  )
}

async function timeBatch(side: Side, warmUp: number, count: number): Promise<void> {
  const run = await settle<{ times: number[] }>(side.program.session, timedCalls(side.call), warmUp, count)
  side.times.push(...run.times)
}

async function measure(sides: Side[]): Promise<void> {
  for (const side of sides) await ready(side)
  for (let round = 0, left = CALLS; left > 0; round++, left -= BATCH) {
    const warmUp = round === 0 ? WARM_UP : 0
    // Each goes first every other round, so neither always follows the other's work.
    const order = round % 2 ? [...sides].reverse() : sides
    for (const side of order) await timeBatch(side, warmUp, Math.min(BATCH, left))
  }
  for (const side of sides) {
    const run = await settle<{ plainMs: number }>(side.program.session, plainLoop(side.call), WARM_UP, CALLS)
    side.plainMs = run.plainMs
  }
}

const stage = useStage()

function startBare(): Promise<Program> {
  return startProfiled(stage.display, BARE_BINARY, [`${stage.dist.origin}/index.html`])
}

const side = (program: Program, api: string, call: string): Side => ({ program, api, call, times: [], plainMs: 0 })

it(`command round trip: ${CALLS} sequential calls after ${WARM_UP} untimed`, async () => {
  const shellProgram = await startShell({
    display: stage.display,
    mode: 'embed',
    env: { CV_WEB_URL: stage.deadOrigin },
  })
  let bareProgram: Program | undefined
  try {
    bareProgram = await startBare()
    const shell = side(shellProgram, 'window.__SHELL__?.core?.invoke', `window.__SHELL__.core.invoke('web_url')`)
    const bare = side(bareProgram, 'window.webkit?.messageHandlers?.echo', `window.webkit.messageHandlers.echo.postMessage('x')`)
    await measure([shell, bare])
    expect(shell.times).toHaveLength(CALLS)
    expect(bare.times).toHaveLength(CALLS)

    const figure = (label: string, summarize: (run: Side) => number) =>
      comparison({ label, shell: summarize(shell) * 1000, bare: summarize(bare) * 1000, unit: 'µs', digits: 0 })
    console.log(
      [
        `command round-trip benchmark, ${CALLS} sequential calls (corvel-lab: web_url, bare_webview: echo reply)`,
        figure('one call, median', (run) => median(run.times)),
        figure('one call, p99', (run) => percentile(run.times, 99)),
        figure('back to back, mean', (run) => run.plainMs / CALLS),
      ].join('\n'),
    )
  } finally {
    await Promise.all([shellProgram.stop(), bareProgram?.stop()])
  }
})
