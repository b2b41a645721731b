// The overview's range and its trend charts.

export const RANGE_PRESETS = ['7', '14', '30'] as const
export const DEFAULT_RANGE = '14'

/** A typed custom range in days: truncated, clamped to 1-365; null when it is no positive whole number. */
export function customDays(text: string): number | null {
  const value = text.trim() === '' ? NaN : Math.trunc(Number(text))
  if (!Number.isFinite(value) || value < 1) return null
  return Math.min(value, 365)
}

/** Whether a range is one the page offers as a button, rather than a custom one. */
export function isPresetRange(days: string): boolean {
  return days === 'all' || (RANGE_PRESETS as readonly string[]).includes(days)
}

export interface TrendPoint {
  x: number
  y: number
}

export interface TrendShape {
  line: string
  area: string
  dot: TrendPoint | null
}

const LEFT = 8
const RIGHT = 312
const BASE = 88
const HEIGHT = 80

const fixed = (value: number) => String(Math.round(value * 100) / 100)
const at = (point: TrendPoint) => `${fixed(point.x)},${fixed(point.y)}`

/**
 * The chart of a daily series in a 320 x 96 box: points spread evenly from x = 8 to x = 312 (a
 * single day sits at x = 8), joined by cubic curves, the area below closed to the base line.
 */
export function trendShape(counts: readonly number[]): TrendShape {
  if (counts.length === 0) return { line: '', area: '', dot: null }
  const max = Math.max(1, ...counts)
  const step = counts.length > 1 ? (RIGHT - LEFT) / (counts.length - 1) : 0
  const points = counts.map((n, i) => ({ x: LEFT + i * step, y: BASE - (HEIGHT * n) / max }))
  const first = points[0]!
  const last = points[points.length - 1]!
  let line = `M${at(first)}`
  for (let i = 1; i < points.length; i++) {
    const before = points[i - 1]!
    const point = points[i]!
    const middle = (before.x + point.x) / 2
    line += ` C${at({ x: middle, y: before.y })} ${at({ x: middle, y: point.y })} ${at(point)}`
  }
  const area = `${line} L${at({ x: last.x, y: BASE })} L${at({ x: first.x, y: BASE })} Z`
  return { line, area, dot: last }
}

export function seriesSum(series: readonly { n: number }[] | undefined): number {
  return (series ?? []).reduce((sum, day) => sum + (Number(day.n) || 0), 0)
}
