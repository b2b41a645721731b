// The mod text translator over 10,000-word adversarial lines: runs of the words its rewrites
// open with, a trigger opening that never closes, and long number runs. Prints the median time
// per line; the goal is under 50 ms each.
import { it } from 'vitest'
import { translateModLine } from '../web/builds/mod_text'
import { median } from './support/summary'

const WORDS = 10_000
const ROUNDS = Number(process.env.BENCH_MOD_TEXT_ROUNDS ?? 9)

const repeated = (pieces: string[]) => Array.from({ length: WORDS }, (_, i) => pieces[i % pieces.length]).join(' ')

const LINES: Record<string, string> = {
  'rewrite openings': repeated(['per', 'heat', 'status', 'within', '5m', 'enemies', 'the', 'on', 'damage', '(exclude']),
  'open trigger': `on ${repeated(['x'])}`,
  'glossary words': repeated(['critical', 'chance', 'to', 'fire', 'rate', 'for', 'every', '5%', 'max', 'energy']),
  'numbers and units': repeated(['1,000', '5s', '%/s', '+', 'stack(s)', 'x2']),
  'han and latin': repeated(['技能', 'per', '异常', 'status', '护盾']),
}

it('translates 10,000-word lines', () => {
  for (const [label, line] of Object.entries(LINES)) {
    translateModLine(line)
    const times = Array.from({ length: ROUNDS }, () => {
      const start = performance.now()
      translateModLine(line)
      return performance.now() - start
    })
    console.log(`${label.padEnd(20)} median ${median(times).toFixed(1).padStart(8)} ms per line (goal < 50 ms)`)
  }
})
