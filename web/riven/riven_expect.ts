// What a stat is expected to read on a card: the base of its class scaled by the weapon's
// disposition and the card shape's multiplier. Recognition, grading and the rank estimate
// all measure values against it.
import type { RivenStat, RollMultipliers, WeaponClass } from './riven_stats'

export interface ValuedLine {
  stat: RivenStat | null
  value: number | null
  neg: boolean
}

export const round1 = (value: number): number => Math.round(value * 10) / 10
export const clamp = (value: number, low: number, high: number): number => Math.min(high, Math.max(low, value))

export function hasValue(value: number | null | undefined): value is number {
  return typeof value === 'number' && Number.isFinite(value)
}

/** A negative line's multiplier, or the positive one when the shape has no negative line. */
export function multiplierFor(pair: RollMultipliers, neg: boolean): number {
  return neg && pair.negative !== 0 ? pair.negative : pair.positive
}

/** The element at floor(n ÷ 2) of the ascending list: the upper middle of an even count. */
export function upperMiddle(values: readonly number[]): number | null {
  if (values.length === 0) return null
  return [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]
}

/** The true median: the mean of the two middle elements of an even count, 0 for none. */
export function trueMedian(values: readonly number[]): number {
  if (values.length === 0) return 0
  const sorted = [...values].sort((a, b) => a - b)
  const middle = Math.floor(sorted.length / 2)
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2
}

/** |base × disposition × multiplier| at full rank; 0 when the class cannot roll the stat. */
export function fullRankMagnitude(stat: RivenStat, cls: WeaponClass, dispo: number, multiplier: number): number {
  const base = stat.bases[cls]
  return base === undefined ? 0 : Math.abs(base * dispo * multiplier)
}

/** The typical share of the full-rank value the lines read (upper middle), or null when no line can say. */
export function fullRankShare(lines: readonly ValuedLine[], cls: WeaponClass, dispo: number, pair: RollMultipliers): number | null {
  const shares: number[] = []
  for (const line of lines) {
    if (!line.stat || !hasValue(line.value)) continue
    const expected = fullRankMagnitude(line.stat, cls, dispo, multiplierFor(pair, line.neg))
    if (expected > 0) shares.push(Math.abs(line.value) / expected)
  }
  return upperMiddle(shares)
}

export function mean(values: readonly number[]): number {
  return values.length ? values.reduce((sum, value) => sum + value, 0) / values.length : 0
}
