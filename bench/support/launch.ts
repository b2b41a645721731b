// One measured start of a program: spawned in a fresh profile on the benchmark's display,
// timed to the page loads it reports, and weighed (PSS of its process tree) once its pages
// have settled.
import { spawn } from 'node:child_process'
import { createInterface } from 'node:readline'
import { stopPids } from '../../e2e/support/processes'
import { makeProfile } from '../../e2e/support/profile'
import { processTree, treePssMiB } from './memory'
import type { Stage } from './stage'

// Memory is read once the pages have had this long to finish their own start-up work.
const SETTLE_MS = Number(process.env.BENCH_SETTLE_MS ?? 1500)
const LOAD_WAIT_MS = 20_000

export interface Program {
  name: string
  binary: string
  args: string[]
  env: Record<string, string>
  // Where the program reports a finished page load, the text of that line, and how many
  // loads make it started.
  loadReport: { stream: 'stdout' | 'stderr'; contains: string; count: number }
}

export interface Sample {
  loadedMs: number
  pssMiB: number
  processes: number
}

function loads(program: Program, child: ReturnType<typeof spawn>, started: number): Promise<number> {
  return new Promise((done, fail) => {
    const { stream, contains, count } = program.loadReport
    const timer = setTimeout(() => fail(new Error(`${program.name}: not ${count} page loads in ${LOAD_WAIT_MS} ms`)), LOAD_WAIT_MS)
    child.once('error', fail)
    child.once('exit', (code) => fail(new Error(`${program.name} exited with ${code} before loading`)))
    let seen = 0
    createInterface({ input: child[stream]! }).on('line', (line) => {
      if (!line.includes(contains) || ++seen !== count) return
      clearTimeout(timer)
      done(performance.now() - started)
    })
  })
}

export async function measure(stage: Stage, program: Program): Promise<Sample> {
  const profile = makeProfile()
  const env = { ...stage.display.env, ...profile.env, CV_WEB_URL: stage.deadOrigin, ...program.env }
  const started = performance.now()
  const report = program.loadReport.stream
  const stdio = ['ignore', report === 'stdout' ? 'pipe' : 'ignore', report === 'stderr' ? 'pipe' : 'ignore'] as const
  const child = spawn(program.binary, program.args, { env, stdio: [...stdio] })
  try {
    const loadedMs = await loads(program, child, started)
    await new Promise((done) => setTimeout(done, SETTLE_MS))
    const pids = processTree(child.pid!)
    return { loadedMs, pssMiB: treePssMiB(pids), processes: pids.length }
  } finally {
    await stopPids(processTree(child.pid!))
    profile.remove()
  }
}

/** `runs` measured starts of each program, by name, after one unrecorded start each. */
export async function measureAll(stage: Stage, programs: Program[], runs: number): Promise<Map<string, Sample[]>> {
  // The unrecorded starts let every program meet the same warm file cache.
  for (const program of programs) await measure(stage, program)
  const samples = new Map(programs.map((program) => [program.name, [] as Sample[]]))
  for (let run = 0; run < runs; run++) {
    for (const program of programs) {
      const sample = await measure(stage, program)
      samples.get(program.name)!.push(sample)
      process.stderr.write(
        `  ${program.name} run ${run + 1}: ${sample.loadedMs.toFixed(0)} ms, ` +
          `${sample.pssMiB.toFixed(1)} MiB PSS in ${sample.processes} processes\n`,
      )
    }
  }
  return samples
}
