import { describe, expect, it } from 'vitest'
import { clamp, panelRect, type StoredGeometry } from './panel_geometry'

const unplaced: StoredGeometry = { x: null, y: null, width: null, height: null }
const desktop = { width: 1280, height: 800 }

describe('panel geometry', () => {
  it.each([
    // The default size; unplaced panels cascade 34 px right and 28 px down from (16, 72).
    ['first unplaced panel', unplaced, desktop, 0, { left: 16, top: 72, width: 700, height: 560 }],
    ['second unplaced panel', unplaced, desktop, 1, { left: 50, top: 100, width: 700, height: 560 }],
    ['fifth unplaced panel', unplaced, desktop, 4, { left: 152, top: 184, width: 700, height: 560 }],
    // The sixth starts the horizontal cascade again while the vertical one still steps down.
    ['sixth unplaced panel', unplaced, desktop, 5, { left: 16, top: 212, width: 700, height: 560 }],
    // ...but a 560-high panel may not reach below 800 - 12.
    ['seventh unplaced panel', unplaced, desktop, 6, { left: 50, top: 72, width: 700, height: 560 }],
    // A window 500 high: top margin 12, the height shrinks to the 476 available.
    ['short window', unplaced, { width: 1280, height: 500 }, 3, { left: 118, top: 12, width: 700, height: 476 }],
    // A window 400 wide: the width shrinks to the 376 available and sits at the left margin.
    ['narrow window', unplaced, { width: 400, height: 800 }, 2, { left: 12, top: 128, width: 376, height: 560 }],
    // A stored width of 2000 is held to 860; a stored place off the right edge comes back in.
    ['stored 2000 wide', { x: 900, y: 10, width: 2000, height: 300 }, desktop, 0, { left: 408, top: 72, width: 860, height: 340 }],
    // A tiny window still gives the panel 280 x 240 from the margin.
    [
      'tiny window',
      { x: -50, y: -50, width: 10, height: 10 },
      { width: 100, height: 100 },
      0,
      { left: 12, top: 12, width: 280, height: 240 },
    ],
    [
      'stored fractions round',
      { x: 30.5, y: 90.25, width: 500.6, height: 400.4 },
      desktop,
      0,
      { left: 30.5, top: 90.25, width: 501, height: 400 },
    ],
  ])('%s', (_, stored, view, index, rect) => {
    expect(panelRect(stored, view, index)).toEqual(rect)
  })

  it.each([
    [5, 0, 10, 5],
    [-1, 0, 10, 0],
    [11, 0, 10, 10],
    // An upper bound below the lower one gives the lower one.
    [50, 12, -30, 12],
  ])('clamp(%d, %d, %d) = %d', (v, lo, hi, out) => {
    expect(clamp(v, lo, hi)).toBe(out)
  })
})
