// Card shape, rank and grade letters: the small rules the grading, the estimate and the
// variant matrix share.
import { clamp, fullRankShare, hasValue, round1, type ValuedLine } from './riven_expect'
import { ROLL_MULTIPLIERS, type RivenStat, type ShapeKey } from './riven_stats'
import type { RivenWeapon } from './riven_weapons'

export type GradeLetter = 'S+' | 'S' | 'A' | 'B' | 'C' | 'D'

/** Best first. */
export const GRADE_LETTERS: readonly GradeLetter[] = ['S+', 'S', 'A', 'B', 'C', 'D']

const LETTER_FLOORS: readonly [number, GradeLetter][] = [
  [92, 'S+'],
  [80, 'S'],
  [66, 'A'],
  [50, 'B'],
  [34, 'C'],
]

export function gradeLetter(score: number): GradeLetter {
  return LETTER_FLOORS.find(([floor]) => score >= floor)?.[1] ?? 'D'
}

export function lowerGrade(a: GradeLetter, b: GradeLetter): GradeLetter {
  return GRADE_LETTERS.indexOf(a) >= GRADE_LETTERS.indexOf(b) ? a : b
}

export function isGradeLetter(value: unknown): value is GradeLetter {
  return GRADE_LETTERS.includes(value as GradeLetter)
}

/** The whole rank 0..8, 0 when the rank is not a number. */
export function wholeRank(rank: number): number {
  return Math.min(8, Math.max(0, Number.isFinite(rank) ? Math.trunc(rank) : 0))
}

export function rankFactor(rank: number): number {
  return (wholeRank(rank) + 1) / 9
}

export function rivenShapeKey(positives: number, negatives: number): ShapeKey | null {
  if ((positives !== 2 && positives !== 3) || (negatives !== 0 && negatives !== 1)) return null
  return `${positives}p${negatives}n` as ShapeKey
}

/** The shape key of the lines that hold a stat or a value. */
export function shapeKeyOfLines(lines: readonly ValuedLine[]): ShapeKey | null {
  const counted = lines.filter((line) => line.stat || hasValue(line.value))
  const negatives = counted.filter((line) => line.neg).length
  return rivenShapeKey(counted.length - negatives, negatives)
}

const DAMAGE = ['WeaponDamageAmountMod', 'WeaponMeleeDamageMod']
const MULTISHOT = ['WeaponFireIterationsMod']
const CRIT_CHANCE = ['WeaponCritChanceMod', 'SlideAttackCritChanceMod']
const CRIT_DAMAGE = ['WeaponCritDamageMod']
const MELEE_CORE = ['WeaponMeleeDamageMod', 'WeaponMeleeRangeIncMod']
const STATUS = ['WeaponStunChanceMod', 'WeaponProcTimeMod']
const ELEMENT = ['WeaponToxinDamageMod', 'WeaponElectricityDamageMod', 'SplicedViral', 'SplicedCorrosive']

export function rivenShapeName(stats: readonly RivenStat[]): string {
  const has = (tags: readonly string[]) => stats.some((stat) => tags.includes(stat.tag))
  const critChance = has(CRIT_CHANCE)
  const critDamage = has(CRIT_DAMAGE)
  if (has(DAMAGE) && has(MULTISHOT) && (critChance || critDamage)) return '暴基核·神形态'
  if (critChance && critDamage) return has(MELEE_CORE) ? '暴击近战形态' : '暴击输出形态'
  if (has(DAMAGE) && has(MULTISHOT)) return '基伤多重形态'
  if (has(STATUS) && has(ELEMENT)) return '触发异常形态'
  if (stats.every((stat) => stat.tier === 'C' || stat.tier === 'D')) return '玩具词条·待洗'
  return '常规复合形态'
}

/** The rank the values suggest: 8 unless the lines say otherwise. */
export function estimateRivenRank(weapon: RivenWeapon | null, lines: readonly ValuedLine[]): number {
  const key = weapon ? shapeKeyOfLines(lines) : null
  if (!weapon || !key) return 8
  const share = fullRankShare(lines, weapon.cls, weapon.dispo, ROLL_MULTIPLIERS[key])
  return share === null ? 8 : clamp(Math.round(9 * share - 1), 0, 8)
}

const MINUS = '\u2212'

// A negative flag against a positive expected value (or the other way round) is shown with a minus.
function disagrees(neg: boolean, expected: number): boolean {
  return (neg && expected > 0) || (!neg && expected < 0)
}

export function expectedRangeText(expected: number, neg: boolean): string {
  const low = round1(0.9 * Math.abs(expected))
  const high = round1(1.1 * Math.abs(expected))
  return disagrees(neg, expected) ? `${MINUS}${high} ~ ${MINUS}${low}` : `${low} ~ ${high}`
}

export function signedValueText(value: number, neg: boolean, expected: number): string {
  const shown = round1(Math.abs(value))
  return disagrees(neg, expected) ? `${MINUS}${shown}` : `${shown}`
}
