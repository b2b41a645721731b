// The same riven on every weapon of its family: values scale with each variant's disposition,
// so one card can be strong on one variant and weak on another.
import { clamp, hasValue, round1, type ValuedLine } from './riven_expect'
import { gradeRiven, type GradedLine, type RivenGrade } from './riven_grade'
import { expectedRangeText, gradeLetter, lowerGrade, shapeKeyOfLines, signedValueText, type GradeLetter } from './riven_shape'
import type { RivenStat } from './riven_stats'
import type { RivenMetaEntry, RivenWeapon } from './riven_weapons'

export interface VariantScore {
  score: number | null
  grade: GradeLetter | null
}

const INCARNON_FACTORS = { full: 1.12, weak: 1.05 }
const INCARNON_LABELS = { full: '灵化', weak: '灵化·弱' }

export const MATRIX_WARNING = '词条区间与评级基于社区数据推算，非官方数值 —— 实际洗练表现以游戏内为准，紫卡投入请谨慎判断。'

const incarnonFactor = (weapon: RivenWeapon) => (weapon.incarnon ? INCARNON_FACTORS[weapon.incarnon] : 1)
const budgetOf = (weapon: RivenWeapon, family: readonly RivenWeapon[]) => weapon.dispo / Math.max(1, ...family.map((entry) => entry.dispo))

/**
 * The grade a variant earns: the score scaled by the variant's share of the family's highest
 * disposition and its incarnon factor. Its letter never beats the grade's own, which may be
 * capped for suspect values or weak stats.
 */
export function variantScore(weapon: RivenWeapon, grade: RivenGrade, family: readonly RivenWeapon[]): VariantScore {
  if (grade.score === null) return { score: null, grade: null }
  const score = clamp(Math.round(grade.score * budgetOf(weapon, family) * incarnonFactor(weapon)), 0, 100)
  const letter = gradeLetter(score)
  return { score, grade: grade.grade ? lowerGrade(letter, grade.grade) : letter }
}

export function fitText(weapon: RivenWeapon, family: readonly RivenWeapon[]): string {
  const budget = `预算×${budgetOf(weapon, family).toFixed(2)}`
  return weapon.incarnon ? `${budget} 灵化×${incarnonFactor(weapon).toFixed(2)}` : budget
}

/** The per-line letter of the matrix, from the selected weapon's band. */
export function lineGradeLetter(line: { stat: RivenStat | null; neg: boolean }, band: GradedLine | undefined): string {
  const bandPct = band?.bandPct ?? null
  if (!line.stat || bandPct === null) return '—'
  if (line.neg) return { harmless: 'A', mild: 'C', severe: 'D' }[line.stat.neg]
  if (bandPct > 101) return '溢'
  if (bandPct < -1) return '低'
  return (
    (
      [
        [90, 'S'],
        [72, 'A'],
        [50, 'B'],
        [28, 'C'],
      ] as const
    ).find(([floor]) => bandPct >= floor)?.[1] ?? 'D'
  )
}

export interface MatrixCell {
  value: string
  range: string
  deviation: string
  good: boolean
  letter: string
}

export interface MatrixColumn {
  weapon: RivenWeapon
  incarnonLabel: string
  score: VariantScore
  shape: string
  fit: string
  cells: MatrixCell[]
}

export interface FamilyMatrix {
  heading: 'FAMILY MATRIX' | 'STAT BOUNDS'
  title: string
  range: string
  columns: MatrixColumn[]
  /** The lines with a stat, one row each. */
  rows: (ValuedLine & { stat: RivenStat })[]
}

function cellOf(line: ValuedLine & { stat: RivenStat }, band: GradedLine, ratio: number, letter: string): MatrixCell {
  const unit = line.stat.unit === 'flat' ? (line.stat.unitZh ?? '') : '%'
  const expected = band.expected
  const value = hasValue(line.value) ? line.value * ratio : null
  const measured = value !== null && expected !== null && expected !== 0
  // Rounded before its sign is read, so a value on its expectation shows "0.0", not "-0.0".
  const deviation = measured ? round1((Math.abs(value) / Math.abs(expected) - 1) * 100) : null
  return {
    value: value === null ? '—' : `${signedValueText(value, line.neg, expected ?? 0)}${unit}`,
    range: expected === null ? '—' : expectedRangeText(expected, line.neg),
    deviation: deviation === null ? '—' : `${deviation > 0 ? '+' : ''}${deviation.toFixed(1)}`,
    good: deviation !== null && (line.neg ? deviation <= 0 : deviation >= 0),
    letter,
  }
}

/** The matrix of the selected weapon's family, or null without family weapons or a valid shape. */
export function familyMatrix(
  selected: RivenWeapon,
  family: readonly RivenWeapon[],
  lines: readonly ValuedLine[],
  meta: RivenMetaEntry | null,
): FamilyMatrix | null {
  if (family.length === 0 || shapeKeyOfLines(lines) === null) return null
  const own = gradeRiven(selected, lines, 8, meta)
  const rows = lines.flatMap((line, index) => (line.stat ? [{ line: { ...line, stat: line.stat }, index }] : []))
  const columns = family.map((weapon): MatrixColumn => {
    const ratio = weapon.dispo / selected.dispo
    // The card as it reads on the variant: its values follow the variant's disposition, so it
    // rolls at the same point of each variant's band and only the budget tells variants apart.
    const onVariant = lines.map((line) => (hasValue(line.value) ? { ...line, value: line.value * ratio } : line))
    const grade = gradeRiven(weapon, onVariant, 8, meta)
    return {
      weapon,
      incarnonLabel: weapon.incarnon ? INCARNON_LABELS[weapon.incarnon] : '',
      score: variantScore(weapon, grade, family),
      shape: grade.shape,
      fit: fitText(weapon, family),
      cells: rows.map(({ line, index }) => cellOf(line, grade.lines[index], ratio, lineGradeLetter(line, own.lines[index]))),
    }
  })
  const scores = columns.flatMap((column) => (column.score.score === null ? [] : [column.score.score]))
  const grades = columns.flatMap((column) => column.score.grade ?? [])
  const several = family.length > 1
  return {
    heading: several ? 'FAMILY MATRIX' : 'STAT BOUNDS',
    title: `${selected.family} · ${several ? '族内变体对比' : '词条边界'}`,
    range: scores.length ? `${Math.min(...scores)}~${Math.max(...scores)}分 · ${grades.join(' / ')}` : '—',
    columns,
    rows: rows.map(({ line }) => line),
  }
}
