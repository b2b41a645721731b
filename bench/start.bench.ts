// Start-up cost of the shell against a plain web view showing the same page: time from spawn
// to the first finished page load, and the memory (PSS) of the whole process tree once the
// page has settled. Medians over fresh profiles; BENCH_RUNS sets how many.
import { spawn } from 'node:child_process'
import { createInterface } from 'node:readline'
import { expect, it } from 'vitest'
import { stopPids } from '../e2e/support/processes'
import { makeProfile } from '../e2e/support/profile'
import { SHELL_BINARY } from '../e2e/support/shell'
import { processTree, treePssMiB } from './support/memory'
import { BARE_BINARY } from './support/programs'
import { useStage } from './support/stage'
import { comparison, median } from './support/summary'

const RUNS = Number(process.env.BENCH_RUNS ?? 7)
// Memory is read once the page has had this long to finish its own start-up work.
const SETTLE_MS = Number(process.env.BENCH_SETTLE_MS ?? 1500)
const LOAD_WAIT_MS = 20_000

interface Program {
  name: 'corvel-lab' | 'bare_webview'
  binary: string
  args: string[]
  env: Record<string, string>
  // Where the program reports its first finished page load, and the text of that line.
  loadReport: { stream: 'stdout' | 'stderr'; contains: string }
}

interface Sample {
  loadedMs: number
  pssMiB: number
  processes: number
}

const stage = useStage()

function firstLoad(program: Program, child: ReturnType<typeof spawn>, started: number): Promise<number> {
  return new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error(`${program.name}: no page load in ${LOAD_WAIT_MS} ms`)), LOAD_WAIT_MS)
    child.once('error', fail)
    child.once('exit', (code) => fail(new Error(`${program.name} exited with ${code} before loading`)))
    const { stream, contains } = program.loadReport
    createInterface({ input: child[stream]! }).on('line', (line) => {
      if (!line.includes(contains)) return
      clearTimeout(timer)
      done(performance.now() - started)
    })
  })
}

async function measure(program: Program): Promise<Sample> {
  const profile = makeProfile()
  const env = { ...stage.display.env, ...profile.env, CV_WEB_URL: stage.deadOrigin, ...program.env }
  const started = performance.now()
  const report = program.loadReport.stream
  const stdio = ['ignore', report === 'stdout' ? 'pipe' : 'ignore', report === 'stderr' ? 'pipe' : 'ignore'] as const
  const child = spawn(program.binary, program.args, { env, stdio: [...stdio] })
  try {
    const loadedMs = await firstLoad(program, child, started)
    await new Promise((done) => setTimeout(done, SETTLE_MS))
    const pids = processTree(child.pid!)
    return { loadedMs, pssMiB: treePssMiB(pids), processes: pids.length }
  } finally {
    await stopPids(processTree(child.pid!))
    profile.remove()
  }
}

it(`start-up: spawn to first page load and memory, median of ${RUNS}`, async () => {
  const programs: Program[] = [
    {
      name: 'corvel-lab',
      binary: SHELL_BINARY,
      args: [],
      // The shell's debug log, copied to stderr, names every finished page load.
      env: { CV_SHELL_MODE: 'embed', CV_LOG_STDERR: 'debug' },
      loadReport: { stream: 'stderr', contains: '[webview][DEBUG] page loaded in ' },
    },
    {
      name: 'bare_webview',
      binary: BARE_BINARY,
      args: [`${stage.dist.origin}/index.html`],
      env: { CV_BENCH_LOG_LOAD: '1' },
      loadReport: { stream: 'stdout', contains: 'page-loaded' },
    },
  ]
  // One unrecorded start each, so both programs meet the same warm file cache.
  for (const program of programs) await measure(program)
  const samples = { 'corvel-lab': [] as Sample[], bare_webview: [] as Sample[] }
  for (let run = 0; run < RUNS; run++) {
    for (const program of programs) {
      const sample = await measure(program)
      samples[program.name].push(sample)
      process.stderr.write(
        `  ${program.name} run ${run + 1}: ${sample.loadedMs.toFixed(0)} ms, ` +
          `${sample.pssMiB.toFixed(1)} MiB PSS in ${sample.processes} processes\n`,
      )
    }
  }
  expect(samples['corvel-lab']).toHaveLength(RUNS)
  expect(samples.bare_webview).toHaveLength(RUNS)

  const figure = (label: string, key: 'loadedMs' | 'pssMiB', unit: string, digits: number) =>
    comparison({
      label,
      shell: median(samples['corvel-lab'].map((sample) => sample[key])),
      bare: median(samples.bare_webview.map((sample) => sample[key])),
      unit,
      digits,
    })
  console.log(
    [
      `start-up benchmark, median of ${RUNS} runs (Xvfb, fresh profile each run)`,
      figure('spawn to first page load', 'loadedMs', 'ms', 0),
      figure('process tree PSS after load', 'pssMiB', 'MiB', 1),
    ].join('\n'),
  )
})
