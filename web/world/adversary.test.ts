import { describe, expect, it } from 'vitest'
import {
  ADVERSARY_PERIOD_MS,
  adversaryPeriod,
  adversaryResponse,
  adversaryRotation,
  CODA_ANCHOR,
  CODA_BATCH_A,
  CODA_BATCH_B,
  elementLabel,
  TENET_ANCHOR,
} from './adversary'

describe('adversary rotation', () => {
  it.each([
    [0, 'A', 'B'],
    [1, 'B', 'A'],
    [3, 'B', 'A'],
    [4, 'A', 'B'],
    [-1, 'B', 'A'],
  ])('in Coda period %i the batch is %s and the next %s', (period, batch, next) => {
    const rotation = adversaryRotation(CODA_ANCHOR + period * ADVERSARY_PERIOD_MS)
    expect([rotation.codaBatch, rotation.codaNextBatch]).toEqual([batch, next])
    expect(rotation.codaNow).toBe(batch === 'A' ? CODA_BATCH_A : CODA_BATCH_B)
    expect(rotation.codaLeft).toBe(ADVERSARY_PERIOD_MS / 1000)
    expect(rotation.codaNextIso).toBe(new Date(CODA_ANCHOR + (period + 1) * ADVERSARY_PERIOD_MS).toISOString())
  })

  it('counts both clocks from their own anchors and takes the sooner switch', () => {
    const t = CODA_ANCHOR + 3 * ADVERSARY_PERIOD_MS + 1000
    const rotation = adversaryRotation(t)
    const tenetSwitch = TENET_ANCHOR + (adversaryPeriod(t, TENET_ANCHOR) + 1) * ADVERSARY_PERIOD_MS
    expect(rotation.tenetNextIso).toBe(new Date(tenetSwitch).toISOString())
    expect(rotation.tenetLeft).toBe(Math.round((tenetSwitch - t) / 1000))
    expect(rotation.secondsLeft).toBe(Math.min(rotation.tenetLeft, rotation.codaLeft))
    expect(rotation.tenet).toHaveLength(5)
  })

  it('answers as a module with the sooner switch as its expiry', () => {
    const t = CODA_ANCHOR + 10_000
    const answer = adversaryResponse(t)
    const sooner = answer.data.tenetLeft <= answer.data.codaLeft ? answer.data.tenetNextIso : answer.data.codaNextIso
    expect(answer).toMatchObject({ status: 'ok', stale: false, fetchedAt: new Date(t).toISOString() })
    expect(answer.data.到期).toBe(sooner)
    expect(answer.data.剩余秒).toBe(answer.data.secondsLeft)
  })

  it.each([
    ['heat', '火焰'],
    ['gas', '毒气'],
    ['plasma', 'plasma'],
  ])('element %s reads %s', (key, label) => {
    expect(elementLabel(key)).toBe(label)
  })
})
