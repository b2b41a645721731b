// Summing the frame stats that a build's mods add, read from the mods' English stat lines.
import { asNumber, type BuildSlot } from './build_slot'

export type StatKey = 'strength' | 'duration' | 'range' | 'efficiency' | 'sprint' | 'shield' | 'armor' | 'energy' | 'health'

/** Tested in this order; the first match names the line's stat. */
export const STAT_PATTERNS: ReadonlyArray<readonly [StatKey, RegExp]> = [
  ['strength', /ability strength|power strength/i],
  ['duration', /ability duration|power duration/i],
  ['range', /ability range|power range/i],
  ['efficiency', /ability efficiency|power efficiency/i],
  ['sprint', /sprint/i],
  ['shield', /shield/i],
  ['armor', /armor|armour/i],
  ['energy', /energy|power max/i],
  ['health', /health/i],
]

export interface StatSum {
  pct: number
  flat: number
}

export type StatSums = Partial<Record<StatKey, StatSum>>

const SIGNED_LINE = /^([+-]\d+(?:\.\d+)?)(%?)\s+(.+)$/
// Bonuses that hold only under a condition do not belong in the frame's standing stats; nor do
// rates and resistances that merely name a stat ("Shield Recharge", "Health Regen"), nor bonuses
// to one ability ("for your 4th Ability").
const CONDITIONAL = /\b(?:while|when|chance)\b|\bon\s|\bper\s+second|\bfor\s/i
const NOT_THE_STAT = /\b(?:recharge|regen|resistance)\b/i

function linesAtRank(slot: BuildSlot): string[] {
  const stats = slot.stats
  if (!Array.isArray(stats) || stats.length === 0) return []
  const index = Math.min(stats.length - 1, Math.max(0, Math.trunc(asNumber(slot.rank))))
  return (stats[index] ?? []).flatMap(unconditionalLines)
}

/** An entry's lines up to a heading such as "On Low Health:", which makes the rest conditional. */
function unconditionalLines(entry: string): string[] {
  const lines = String(entry).split(/\n|\\n/)
  const heading = lines.findIndex((line) => line.trim().endsWith(':'))
  return heading < 0 ? lines : lines.slice(0, heading)
}

function readLine(line: string): { key: StatKey; value: number; pct: boolean } | undefined {
  const text = line.trim()
  if (!text || text.includes(':')) return undefined
  const match = SIGNED_LINE.exec(text)
  if (!match || CONDITIONAL.test(match[3]) || NOT_THE_STAT.test(match[3])) return undefined
  const key = STAT_PATTERNS.find(([, pattern]) => pattern.test(match[3]))?.[0]
  return key && { key, value: Number(match[1]), pct: match[2] === '%' }
}

export function sumModStats(slots: readonly BuildSlot[]): StatSums {
  const sums: StatSums = {}
  for (const line of slots.flatMap(linesAtRank)) {
    const read = readLine(line)
    if (!read) continue
    const sum = (sums[read.key] ??= { pct: 0, flat: 0 })
    if (read.pct) sum.pct += read.value
    else sum.flat += read.value
  }
  return sums
}
