// Typing in the lookup page's search field over the real drop table, in Debian's Chromium
// against the real service: the time from a keystroke's input event to the suggestion list
// updated and laid out, over a recorded sequence of keystrokes (each query typed letter by
// letter, then erased one Backspace at a time). Paint is left out: headless Chromium paces
// frames at 60 Hz, which would measure the frame clock instead of the page.
import { expect, it } from 'vitest'
import { openBrowser } from '../e2e/support/browser'
import { startService } from '../e2e/support/service'
import { median, percentile } from './support/summary'

const KEYSTROKES = 2000
const QUERIES = [
  'a1',
  '古纪 A1',
  'lith b3',
  'neo v9',
  'Axi S12',
  'Saryn Prime',
  'volt prime neuroptics',
  '守望者 Prime 蓝图',
  'forma',
  '猴子',
  'Nikana Prime Blueprint',
  'meso n15',
  'Braton Prime Barrel',
  '布莱顿',
  'omnia c1',
  'zzz unknown',
]

/** The field's text after each keystroke: every query typed in and erased again, until the count is reached. */
function recordedSequence(): string[] {
  const texts: string[] = []
  for (let i = 0; texts.length < KEYSTROKES; i += 1) {
    const query = QUERIES[i % QUERIES.length]
    for (let n = 1; n <= query.length; n += 1) texts.push(query.slice(0, n))
    for (let n = query.length - 1; n >= 0; n -= 1) texts.push(query.slice(0, n))
  }
  return texts.slice(0, KEYSTROKES)
}

it('keystroke to suggestion list in the lookup page over the real table', async () => {
  const service = await startService()
  const browser = await openBrowser()
  try {
    const { page } = browser
    await page.goto(`${service.origin}/lookup`)
    const input = page.locator('[data-test=lookup-input]')
    await input.fill('a1')
    await page.locator('[data-test=suggest-option]', { hasText: '古纪 A1' }).waitFor()
    const times = await page.evaluate(async (texts) => {
      const field = document.querySelector<HTMLInputElement>('[data-test=lookup-input]')!
      const channel = new MessageChannel()
      // A task after the input event: the page's rendering update (a microtask) has run by then.
      const nextTask = () =>
        new Promise<void>((done) => {
          channel.port1.onmessage = () => done()
          channel.port2.postMessage(null)
        })
      const spent: number[] = []
      for (const text of texts) {
        const start = performance.now()
        field.value = text
        field.dispatchEvent(new Event('input', { bubbles: true }))
        await nextTask()
        // Reading the list's box forces its style and layout.
        document.querySelector('[data-test=suggest-list]')?.getBoundingClientRect()
        document.body.getBoundingClientRect()
        spent.push(performance.now() - start)
      }
      return spent
    }, recordedSequence())
    expect(times).toHaveLength(KEYSTROKES)
    console.log(
      `lookup typing: ${times.length} keystrokes   median ${median(times).toFixed(3)} ms   p99 ${percentile(times, 99).toFixed(3)} ms   max ${Math.max(...times).toFixed(3)} ms   (goal: p99 under 16 ms)`,
    )
  } finally {
    await browser.close()
    await service.stop()
  }
})
