// Weapons and lines for the grading tests: a weapon of any class and disposition, and lines
// placed at a chosen point of their legal band.
import { multiplierFor } from './riven_expect'
import type { GradeInputLine } from './riven_grade'
import { rankFactor } from './riven_shape'
import { ROLL_MULTIPLIERS, statByTag, type ShapeKey, type WeaponClass } from './riven_stats'
import type { RivenWeapon } from './riven_weapons'

export function testWeapon(fields: Partial<RivenWeapon> = {}): RivenWeapon {
  return { slug: 'test_rifle', en: 'Test Rifle', zh: '测试步枪', family: 'Test Rifle', cls: 'rifle', dispo: 1, dots: 3, ...fields }
}

export function line(tag: string, value: number | null, neg = false, locked = false): GradeInputLine {
  return { stat: statByTag(tag)!, value, neg, locked }
}

/** The magnitude grading expects of a stat: base × disposition × |multiplier| × rank factor. */
export function expectedOf(tag: string, weapon: RivenWeapon, key: ShapeKey, neg = false, rank = 8): number {
  return Math.abs(
    statByTag(tag)!.bases[weapon.cls as WeaponClass]! * weapon.dispo * multiplierFor(ROLL_MULTIPLIERS[key], neg) * rankFactor(rank),
  )
}

/** A line whose value sits at `band` % of the legal band 0.9..1.1 of the expected value. */
export function atBand(tag: string, band: number, weapon: RivenWeapon, key: ShapeKey, neg = false, rank = 8): GradeInputLine {
  const expected = expectedOf(tag, weapon, key, neg, rank)
  return line(tag, expected * (0.9 + (0.2 * band) / 100), neg)
}
