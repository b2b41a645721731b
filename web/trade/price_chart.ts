// The geometry of the price chart: a 560 × 140 box, the deals' unit prices over time, and a
// window over the whole span that the wheel zooms about the pointer.
import type { TradeDeal } from './trade_types'

export const CHART_WIDTH = 560
export const CHART_HEIGHT = 140
const PLOT_LEFT = 4
const PLOT_WIDTH = 552
const TOP_Y = 10
const BOTTOM_Y = 118
const FLAT_Y = 64
const MIN_SPAN_MS = 3_600_000
const MIN_WINDOW = 0.06
const SHORT_WINDOW_MS = 172_800_000

/** The visible part of the span, as fractions of it. */
export interface ChartWindow {
  a: number
  b: number
}

export const FULL_WINDOW: ChartWindow = { a: 0, b: 1 }

export interface ChartPoint {
  x: number
  y: number
  deal: TradeDeal
}

export interface ChartScale {
  t0: number
  span: number
  min: number
  max: number
  mean: number
}

const timeOf = (deal: TradeDeal): number => new Date(deal.at).getTime()

/** The deals' time base and price range; null without deals. */
export function chartScale(deals: readonly TradeDeal[]): ChartScale | null {
  if (deals.length === 0) return null
  const values = deals.map((deal) => deal.unitEq)
  const t0 = timeOf(deals[0])
  return {
    t0,
    span: Math.max(timeOf(deals[deals.length - 1]) - t0, MIN_SPAN_MS),
    min: Math.min(...values),
    max: Math.max(...values),
    mean: values.reduce((sum, value) => sum + value, 0) / values.length,
  }
}

/** The height of a price: the range fills 10..118, a range of one price sits at 64. */
export function priceY(scale: ChartScale, value: number): number {
  if (scale.min === scale.max) return FLAT_Y
  const range = Math.max(scale.max - scale.min, 0.01)
  return BOTTOM_Y - ((value - scale.min) / range) * (BOTTOM_Y - TOP_Y)
}

export function chartPoints(deals: readonly TradeDeal[], scale: ChartScale, window: ChartWindow): ChartPoint[] {
  const start = scale.t0 + window.a * scale.span
  const end = scale.t0 + window.b * scale.span
  return deals.map((deal) => ({
    x: deals.length === 1 ? CHART_WIDTH / 2 : PLOT_LEFT + ((timeOf(deal) - start) / (end - start)) * PLOT_WIDTH,
    y: priceY(scale, deal.unitEq),
    deal,
  }))
}

/** The line through the points (a single deal draws a level line across) and the area under it. */
export function chartPaths(points: readonly ChartPoint[]): { line: string; area: string } {
  if (points.length === 0) return { line: '', area: '' }
  const drawn =
    points.length === 1
      ? [
          { x: PLOT_LEFT, y: points[0].y },
          { x: PLOT_LEFT + PLOT_WIDTH, y: points[0].y },
        ]
      : points
  const line = drawn.map((point, index) => `${index === 0 ? 'M' : 'L'}${point.x.toFixed(1)},${point.y.toFixed(1)}`).join(' ')
  const first = drawn[0].x.toFixed(1)
  const last = drawn[drawn.length - 1].x.toFixed(1)
  return { line, area: `${line} L${last},${BOTTOM_Y} L${first},${BOTTOM_Y} Z` }
}

/** The grid lines at the top, the mean and the bottom, with the prices they stand for. */
export function chartGrid(scale: ChartScale): { y: number; value: number }[] {
  return [
    { y: TOP_Y, value: scale.max },
    { y: priceY(scale, scale.mean), value: scale.mean },
    { y: BOTTOM_Y, value: scale.min },
  ]
}

/** The pointer's fraction of the plot's width, from its fraction of the whole box. */
export function plotFraction(boxFraction: number): number {
  const x = boxFraction * CHART_WIDTH
  return Math.min(1, Math.max(0, (x - PLOT_LEFT) / PLOT_WIDTH))
}

/** The window after a wheel turn at fraction `p` of the plot: down widens it, up narrows it. */
export function zoomWindow(window: ChartWindow, p: number, deltaY: number): ChartWindow {
  const factor = deltaY > 0 ? 1.3 : 0.77
  const anchor = window.a + (window.b - window.a) * p
  let a = anchor - (anchor - window.a) * factor
  let b = anchor + (window.b - anchor) * factor
  if (b - a < MIN_WINDOW) {
    const middle = (a + b) / 2
    a = middle - MIN_WINDOW / 2
    b = middle + MIN_WINDOW / 2
  }
  if (b - a > 1) return FULL_WINDOW
  if (a < 0) [a, b] = [0, b - a]
  if (b > 1) [a, b] = [a - (b - 1), 1]
  return { a, b }
}

export function isZoomed(window: ChartWindow): boolean {
  return window.a > 0.001 || window.b < 0.999
}

/** The index of the point nearest to `x` across. */
export function nearestPoint(points: readonly ChartPoint[], x: number): number {
  let best = 0
  points.forEach((point, index) => {
    if (Math.abs(point.x - x) < Math.abs(points[best].x - x)) best = index
  })
  return best
}

/** The window's first and last moments as dates, with the time of day when it covers under two days. */
export function windowLabels(scale: ChartScale, window: ChartWindow): [string, string] {
  const withTime = (window.b - window.a) * scale.span < SHORT_WINDOW_MS
  const format = (ms: number) =>
    new Date(ms).toLocaleString('zh-CN', {
      month: 'numeric',
      day: 'numeric',
      ...(withTime ? { hour: '2-digit', minute: '2-digit', hour12: false } : {}),
    })
  return [format(scale.t0 + window.a * scale.span), format(scale.t0 + window.b * scale.span)]
}
