// Start-up cost of the shell against a plain web view showing the same page: time from spawn
// to the first finished page load, and the memory (PSS) of the whole process tree once the
// page has settled. Medians over fresh profiles; BENCH_RUNS sets how many.
import { expect, it } from 'vitest'
import { measureAll, type Sample } from './support/launch'
import { bareProgram, shellProgram } from './support/programs'
import { useStage } from './support/stage'
import { comparison, median } from './support/summary'

const RUNS = Number(process.env.BENCH_RUNS ?? 7)

const stage = useStage()

it(`start-up: spawn to first page load and memory, median of ${RUNS}`, async () => {
  const shell = shellProgram(['main'])
  const bare = bareProgram(`${stage.dist.origin}/index.html`, 1)
  const samples = await measureAll(stage, [shell, bare], RUNS)
  expect(samples.get(shell.name)).toHaveLength(RUNS)
  expect(samples.get(bare.name)).toHaveLength(RUNS)

  const figure = (label: string, key: keyof Sample, unit: string, digits: number) =>
    comparison({
      label,
      shell: median(samples.get(shell.name)!.map((sample) => sample[key])),
      bare: median(samples.get(bare.name)!.map((sample) => sample[key])),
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
