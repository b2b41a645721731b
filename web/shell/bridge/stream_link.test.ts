import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { EventStream } from './event_stream'
import { FakeEventSource } from './fake_service'
import { RETRY_FIRST_MS, RETRY_MAX_MS, streamLink } from './stream_link'

function linkFor(wanted: () => string) {
  const opens: ((stream: EventStream) => void)[] = []
  const frames: unknown[] = []
  const reopened = { count: 0 }
  const link = streamLink({
    frames: ['ping'],
    open: () => new Promise<EventStream>((resolve) => opens.push(resolve)),
    wanted: (key) => wanted() === key,
    onFrame: (_name, data) => frames.push(data),
    onReopen: () => reopened.count++,
  })
  const answerOpen = (index: number) => {
    const source = new FakeEventSource('/s')
    opens[index](source as unknown as EventStream)
    return source
  }
  return { link, opens, frames, reopened, answerOpen }
}

beforeEach(() => vi.useFakeTimers())
afterEach(() => vi.useRealTimers())

describe('a held stream', () => {
  it('that finishes opening after its key is no longer wanted is closed', async () => {
    let user = 'a'
    const t = linkFor(() => user)
    const connecting = t.link.connect('a')
    user = 'b'
    const source = t.answerOpen(0)
    await connecting
    source.frame('ping', { n: 1 })
    expect([source.readyState, t.frames, t.link.isDown()]).toEqual([2, [], true])
  })

  it('that an older opening answers after a newer one is closed', async () => {
    const t = linkFor(() => 'a')
    const first = t.link.connect('a')
    const second = t.link.connect('a')
    const late = t.answerOpen(0)
    const kept = t.answerOpen(1)
    await Promise.all([first, second])
    expect([late.readyState, kept.readyState]).toEqual([2, 0])
  })

  it('closed for good is opened again after a pause that doubles up to its cap', async () => {
    const t = linkFor(() => 'a')
    void t.link.connect('a')
    let source = t.answerOpen(0)
    await vi.advanceTimersByTimeAsync(0)
    const pauses: number[] = []
    for (let attempt = 1; attempt <= 5; attempt++) {
      source.fail(true)
      const before = t.opens.length
      let waited = 0
      while (t.opens.length === before) {
        await vi.advanceTimersByTimeAsync(1000)
        waited += 1000
      }
      pauses.push(waited)
      source = t.answerOpen(attempt)
      await vi.advanceTimersByTimeAsync(0)
    }
    expect(pauses).toEqual([RETRY_FIRST_MS, 6000, 12_000, 24_000, RETRY_MAX_MS])
    source.open()
    expect(t.reopened.count).toBe(1)
  })

  it('frames that do not parse arrive as null, non-objects as {}', async () => {
    const t = linkFor(() => 'a')
    void t.link.connect('a')
    const source = t.answerOpen(0)
    await vi.advanceTimersByTimeAsync(0)
    source.frame('ping', 'not json')
    source.frame('ping', '[1]')
    source.frame('ping', { n: 1 })
    expect(t.frames).toEqual([null, {}, { n: 1 }])
  })
})
