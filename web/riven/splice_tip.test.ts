import { describe, expect, it } from 'vitest'
import { statByTag } from './riven_stats'
import { keptInView, spliceBaseText, spliceTipStart } from './splice_tip'

describe('the splice tip', () => {
  it.each([
    [
      { width: 1280, height: 800 },
      { left: 500, top: 144 },
    ],
    [
      { width: 200, height: 200 },
      { left: 8, top: 60 },
    ],
  ])('opens near the middle of %j', (view, start) => {
    expect(spliceTipStart(view)).toEqual(start)
  })

  const size = { width: 280, height: 200 }
  const view = { width: 1000, height: 700 }
  it.each([
    [
      { left: 300, top: 300 },
      { left: 300, top: 300 },
    ],
    [
      { left: -50, top: 10 },
      { left: 8, top: 48 },
    ],
    [
      { left: 900, top: 900 },
      { left: 712, top: 492 },
    ],
  ])('dragged to %j stays at %j', (wanted, kept) => {
    expect(keptInView(wanted, size, view)).toEqual(kept)
  })

  it.each([
    ['SplicedGas', 'rifle', '+90%'],
    ['SplicedParryAngle', 'melee', '+8.1 °'],
    ['SplicedHolsterReload', 'melee', '+90%'],
    ['SplicedHeavyWindup', null, '+119.7%'],
  ] as const)('%s on %s has the base %s', (tag, cls, text) => {
    expect(spliceBaseText(statByTag(tag)!, cls)).toBe(text)
  })
})
