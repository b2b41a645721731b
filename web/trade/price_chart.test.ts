import { describe, expect, it } from 'vitest'
import { chartPaths, chartPoints, chartScale, FULL_WINDOW, isZoomed, plotFraction, windowLabels, zoomWindow } from './price_chart'
import type { TradeDeal } from './trade_types'

const HOUR = 3_600_000
const START = Date.UTC(2026, 11, 1, 4, 0)

function deal(hoursIn: number, unitEq: number): TradeDeal {
  const at = new Date(START + hoursIn * HOUR).toISOString()
  return {
    slug: 'blind_rage',
    direction: 'sell',
    qty: 1,
    rank: null,
    unitEq,
    platEq: unitEq,
    mixed: false,
    pkgItems: [],
    at,
    matchedAt: at,
  }
}

describe('price chart geometry', () => {
  it('draws deals of one price as a level line at y 64', () => {
    const deals = [deal(0, 30), deal(5, 30), deal(9, 30)]
    const points = chartPoints(deals, chartScale(deals)!, FULL_WINDOW)
    expect(points.map((point) => point.y)).toEqual([64, 64, 64])
    expect(points.map((point) => point.x)).toEqual([4, 4 + (5 / 9) * 552, 556])
  })

  it('puts a single deal in the middle and draws its line across the whole plot', () => {
    const deals = [deal(0, 12)]
    const points = chartPoints(deals, chartScale(deals)!, FULL_WINDOW)
    expect(points).toEqual([expect.objectContaining({ x: 280, y: 64 })])
    expect(chartPaths(points).line).toBe('M4.0,64.0 L556.0,64.0')
  })

  it('spreads prices between 10 and 118 and spans at least an hour', () => {
    const deals = [deal(0, 10), deal(0.25, 30)]
    const scale = chartScale(deals)!
    expect(scale.span).toBe(HOUR)
    const points = chartPoints(deals, scale, FULL_WINDOW)
    expect(points.map((point) => [point.x, point.y])).toEqual([
      [4, 118],
      [4 + 0.25 * 552, 10],
    ])
  })

  it.each([
    ['a turn up over the middle narrows about it', FULL_WINDOW, 0.5, -100, { a: 0.115, b: 0.885 }],
    ['a turn down over a zoomed window widens about the pointer', { a: 0.2, b: 0.4 }, 0, 100, { a: 0.2, b: 0.46 }],
    ['a window narrower than 0.06 is widened about its middle', { a: 0.5, b: 0.56 }, 0.5, -100, { a: 0.5, b: 0.56 }],
    ['a window past the start is shifted back inside', { a: 0, b: 0.5 }, 0.9, 100, { a: 0, b: 0.65 }],
    ['a window past the end is shifted back inside', { a: 0.5, b: 1 }, 0.1, 100, { a: 0.35, b: 1 }],
    ['a window wider than the whole is the whole', { a: 0.1, b: 0.9 }, 0.5, 100, FULL_WINDOW],
  ])('%s', (_case, window, p, deltaY, expected) => {
    const zoomed = zoomWindow(window, p, deltaY)
    expect(zoomed.a).toBeCloseTo(expected.a, 9)
    expect(zoomed.b).toBeCloseTo(expected.b, 9)
  })

  it('knows a zoomed window, and the pointer fraction stays on the plot', () => {
    expect(isZoomed(FULL_WINDOW)).toBe(false)
    expect(isZoomed({ a: 0.0005, b: 0.9995 })).toBe(false)
    expect(isZoomed({ a: 0.115, b: 0.885 })).toBe(true)
    expect([plotFraction(0), plotFraction(0.5), plotFraction(1)]).toEqual([0, 0.5, 1])
  })

  it('adds the time of day to the window dates when it covers less than two days', () => {
    const deals = [deal(0, 10), deal(72, 20)]
    const scale = chartScale(deals)!
    const [wideStart] = windowLabels(scale, FULL_WINDOW)
    const [narrowStart] = windowLabels(scale, { a: 0, b: 0.5 })
    expect(wideStart).not.toMatch(/\d{2}:\d{2}/)
    expect(narrowStart).toMatch(/\d{2}:\d{2}/)
  })
})
