import { describe, expect, it } from 'vitest'
import { createClipboardWatch } from './clipboard_watch'

// Each step: the clipboard text at a focus, the clock then, and the prompt expected (if any).
type Step = [text: string | null, at: number, prompt: string | undefined]

function run(steps: Step[], enabled = true) {
  let clock = 0
  let clip: string | null = ''
  const prompts: (string | undefined)[] = []
  const opened: string[] = []
  let reads = 0
  const watch = createClipboardWatch({
    enabled: () => enabled,
    readText: async () => {
      reads++
      return clip
    },
    ask: async (code) => {
      prompts[prompts.length - 1] = code
      return true
    },
    open: (code) => opened.push(code),
    now: () => clock,
  })
  return (async () => {
    for (const [text, at] of steps) {
      clip = text
      clock = at
      prompts.push(undefined)
      await watch()
    }
    return { prompts, opened, reads }
  })()
}

describe('clipboard room-code watch', () => {
  it.each<[string, Step[]]>([
    [
      'a deep link prompts once; the same text again does not',
      [
        ['see corvel://team/ab12cd', 1_000, 'AB12CD'],
        ['see corvel://team/ab12cd', 90_000, undefined],
      ],
    ],
    [
      'a new code within 60 s of the last prompt does not prompt; after it does',
      [
        ['AB12CD', 1_000, 'AB12CD'],
        ['hello1', 30_000, undefined],
        ['XY34ZW', 61_001, 'XY34ZW'],
      ],
    ],
    [
      'text without a code does not prompt nor start the cooldown',
      [
        ['hello there', 1_000, undefined],
        ['  hello1  ', 2_000, 'HELLO1'],
      ],
    ],
    [
      'an empty clipboard is skipped',
      [
        [null, 1_000, undefined],
        ['', 2_000, undefined],
      ],
    ],
  ])('%s', async (_name, steps) => {
    const { prompts, opened } = await run(steps)
    expect(prompts).toEqual(steps.map((step) => step[2]))
    expect(opened).toEqual(steps.flatMap((step) => (step[2] ? [step[2]] : [])))
  })

  it('does not read the clipboard while switched off', async () => {
    const { reads, prompts } = await run([['AB12CD', 1_000, undefined]], false)
    expect(reads).toBe(0)
    expect(prompts).toEqual([undefined])
  })
})
