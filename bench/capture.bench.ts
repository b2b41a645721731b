// The snip's capture of a 1920×1080 screen with its PNG encoding, as the shell does it, against
// a plain program that grabs the root window with GDK and encodes it with gdk-pixbuf at the
// same compression level. The screen shows a fractal: far harder to compress than a desktop,
// so encoding weighs as much as it ever will. Each program reports its median over
// BENCH_RUNS captures; the programs take turns, and the median of their reports is compared.
import { execFile, spawn, type ChildProcess } from 'node:child_process'
import { join, resolve } from 'node:path'
import { promisify } from 'node:util'
import { afterAll, expect, it } from 'vitest'
import { stopChild, waitFor } from '../e2e/support/processes'
import { shownPlainWindow } from '../e2e/support/x11'
import { useStage } from './support/stage'
import { comparison, median } from './support/summary'

const run = promisify(execFile)
const BUILD = resolve(import.meta.dirname, '../build')
const TURNS = Number(process.env.BENCH_TURNS ?? 5)
// The plasma image takes a while to compute on a loaded machine.
const PAINT_WAIT_MS = 60_000

const stage = useStage()
let screenFill: ChildProcess | undefined

afterAll(async () => {
  if (screenFill) await stopChild(screenFill)
})

async function medianMs(program: string): Promise<number> {
  const { stdout } = await run(join(BUILD, program), [], { env: stage.display.env })
  const ms = Number(/median_ms (\S+)/.exec(stdout)?.[1])
  expect(ms).toBeGreaterThan(0)
  return ms
}

it('captures and encodes the screen against the plain program (goal: a ratio of at most 1.5)', async () => {
  screenFill = spawn('display', ['-title', 'screen-fill', '-geometry', '+0+0', '-size', '1920x1080', 'plasma:fractal'], {
    env: stage.display.env,
    stdio: 'ignore',
  })
  await waitFor(() => shownPlainWindow(stage.display, 'screen-fill'), 'the screen to be painted', PAINT_WAIT_MS)
  const shell: number[] = []
  const bare: number[] = []
  for (let turn = 0; turn < TURNS; turn++) {
    shell.push(await medianMs('shell_capture'))
    bare.push(await medianMs('bare_capture'))
  }
  console.log(
    comparison({
      label: 'screen capture + PNG, 1920×1080',
      shell: median(shell),
      bare: median(bare),
      unit: 'ms',
      digits: 1,
      names: ['shell_capture', 'bare_capture'],
    }),
  )
})
