// Memory of the shell with every window it builds at start-up (the main window and the
// hidden windows it keeps ready) against the plain program with as many views sharing one
// web process: the PSS of the whole process tree once all pages have settled. The goal is a
// ratio of at most 1.1. Medians over fresh profiles; BENCH_RUNS sets how many.
import { expect, it } from 'vitest'
import { measureAll } from './support/launch'
import { bareProgram, shellProgram } from './support/programs'
import { useStage } from './support/stage'
import { comparison, median } from './support/summary'

const RUNS = Number(process.env.BENCH_RUNS ?? 5)
// The windows the shell builds at start-up, each reporting its page load.
const SHELL_WINDOWS = ['main', 'notify', 'chat']

const stage = useStage()

it(`windows at start-up: process tree PSS, median of ${RUNS}`, async () => {
  const shell = shellProgram(SHELL_WINDOWS)
  const bare = bareProgram(`${stage.dist.origin}/index.html`, SHELL_WINDOWS.length)
  const samples = await measureAll(stage, [shell, bare], RUNS)
  const pss = (name: string) => median(samples.get(name)!.map((sample) => sample.pssMiB))
  expect(samples.get(shell.name)).toHaveLength(RUNS)
  console.log(
    [
      `window memory benchmark, ${SHELL_WINDOWS.length} windows, median of ${RUNS} runs (Xvfb, fresh profile each run)`,
      comparison({ label: 'process tree PSS, all windows loaded', shell: pss(shell.name), bare: pss(bare.name), unit: 'MiB', digits: 1 }),
      'goal: ratio at most 1.10',
    ].join('\n'),
  )
})
