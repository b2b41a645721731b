import { describe, expect, it } from 'vitest'
import { gradeRiven, type RivenGrade } from './riven_grade'
import { spliceHints, SPLICE_RECIPES } from './splice_hints'
import { statByTag, type WeaponClass } from './riven_stats'
import { atBand, line, testWeapon } from './riven_test_support'
import { familyMatrix, fitText, lineGradeLetter, variantScore } from './variant_matrix'

const hintsOf = (tags: readonly (string | [string, boolean])[], cls: WeaponClass | null) =>
  spliceHints(
    tags.map((tag) => (typeof tag === 'string' ? line(tag, 10) : line(tag[0], 10, tag[1]))),
    cls,
  ).map((hint) => [hint.result.tag, hint.stats.map((stat) => stat.tag).join('+'), hint.negUsed])

describe('spliceHints', () => {
  it('holds the 23 recipes, each resulting in a spliced stat', () => {
    expect(SPLICE_RECIPES).toHaveLength(23)
    for (const recipe of SPLICE_RECIPES) expect(statByTag(recipe.result)?.spliced).toBe(true)
  })

  it.each([
    [['WeaponToxinDamageMod', 'WeaponFireDamageMod'], 'rifle', [['SplicedGas', 'WeaponToxinDamageMod+WeaponFireDamageMod', false]]],
    [
      ['WeaponCritChanceMod', 'WeaponFireIterationsMod'],
      'pistol',
      [['SplicedWeakpointCC', 'WeaponCritChanceMod+WeaponFireIterationsMod', false]],
    ],
    [['WeaponCritChanceMod', 'WeaponFireIterationsMod'], 'melee', []],
    [['WeaponMeleeDamageMod', 'WeaponFireRateMod'], 'melee', [['SplicedSlamDmg', 'WeaponMeleeDamageMod+WeaponFireRateMod', false]]],
    [['WeaponDamageAmountMod', 'WeaponFireRateMod'], 'melee', []],
    [
      ['WeaponDamageAmountMod', ['WeaponStunChanceMod', true]],
      null,
      [
        ['SplicedStatusDmg', 'WeaponDamageAmountMod+WeaponStunChanceMod', true],
        ['SplicedStatusDmg', 'WeaponDamageAmountMod+WeaponStunChanceMod', true],
      ],
    ],
    [
      ['WeaponMeleeFactionDamageCorpus', 'WeaponMeleeFactionDamageGrineer'],
      null,
      [['SplicedOrokin', 'WeaponMeleeFactionDamageCorpus+WeaponMeleeFactionDamageGrineer', false]],
    ],
    [['WeaponMeleeFactionDamageCorpus', 'WeaponMeleeFactionDamageGrineer'], 'rifle', []],
    [['WeaponToxinDamageMod', 'WeaponFireDamageMod', 'SplicedViral'], 'rifle', []],
  ] as const)('%j on %s', (tags, cls, hints) => {
    expect(hintsOf(tags as readonly (string | [string, boolean])[], cls)).toEqual(hints)
  })
})

const grade = (score: number | null, letter: RivenGrade['grade']): RivenGrade => ({
  key: '2p0n',
  lines: [],
  fitScore: null,
  rollScore: null,
  score,
  grade: letter,
  shape: '',
  verdicts: [],
})

describe('variantScore', () => {
  const top = testWeapon({ slug: 'top', dispo: 1.4 })
  const weak = testWeapon({ slug: 'weak', dispo: 0.7 })

  it.each([
    ['half the score at half the highest disposition', weak, grade(82, 'S'), { score: 82 * (0.7 / 1.4), grade: 'C' }],
    ['the score itself on the strongest variant', top, grade(81, 'S'), { score: 81, grade: 'S' }],
    ['the capped letter of a suspect misread', top, grade(95, 'B'), { score: 95, grade: 'B' }],
    ['a full incarnon bonus, clamped', { ...top, incarnon: 'full' as const }, grade(95, 'B'), { score: 100, grade: 'B' }],
    ['nothing without a score', top, grade(null, null), { score: null, grade: null }],
  ])('gives %s', (_, weapon, graded, expected) => {
    expect(variantScore(weapon, graded, [top, weak])).toEqual(expected)
  })

  it('never divides by a highest disposition below 1, and names the incarnon factor', () => {
    const low = testWeapon({ dispo: 0.5, incarnon: 'weak' })
    expect(variantScore(low, grade(80, 'S'), [low])).toEqual({ score: Math.round(80 * 0.5 * 1.05), grade: 'C' })
    expect(fitText(low, [low])).toBe('预算×0.50 灵化×1.05')
    expect(fitText(top, [top, weak])).toBe('预算×1.00')
  })
})

describe('lineGradeLetter', () => {
  it.each([
    ['WeaponZoomFovMod', true, 40, 'A'],
    ['WeaponToxinDamageMod', true, 40, 'C'],
    ['WeaponCritChanceMod', true, 40, 'D'],
    ['WeaponCritChanceMod', false, 101.5, '溢'],
    ['WeaponCritChanceMod', false, -1.5, '低'],
    ['WeaponCritChanceMod', false, 90, 'S'],
    ['WeaponCritChanceMod', false, 72, 'A'],
    ['WeaponCritChanceMod', false, 50, 'B'],
    ['WeaponCritChanceMod', false, 28, 'C'],
    ['WeaponCritChanceMod', false, 27.9, 'D'],
    ['WeaponCritChanceMod', false, null, '—'],
  ] as const)('%s negative %s at band %d is %s', (tag, neg, band, letter) => {
    expect(lineGradeLetter({ stat: statByTag(tag)!, neg }, { expected: 1, rollPct: null, bandPct: band })).toBe(letter)
  })
})

describe('familyMatrix', () => {
  const base = testWeapon({ slug: 'test', en: 'Test', family: 'Test', dispo: 1 })
  const variant = testWeapon({ slug: 'test_prime', en: 'Test Prime', family: 'Test', dispo: 1.3 })
  const lines = [
    atBand('WeaponCritChanceMod', 100, base, '2p1n'),
    atBand('WeaponCritDamageMod', 50, base, '2p1n'),
    atBand('WeaponZoomFovMod', 50, base, '2p1n', true),
  ]

  it('shows every variant with the values scaled by its disposition', () => {
    const matrix = familyMatrix(base, [base, variant], lines, null)!
    expect([matrix.heading, matrix.title]).toEqual(['FAMILY MATRIX', 'Test · 族内变体对比'])
    expect(matrix.columns.map((column) => column.weapon.slug)).toEqual(['test', 'test_prime'])
    // The same card on a variant with 1.3 times the disposition sits at the same point of that variant's band.
    expect(matrix.columns[1].cells.map((cell) => [cell.deviation, cell.letter])).toEqual(
      matrix.columns[0].cells.map((cell) => [cell.deviation, cell.letter]),
    )
    expect(matrix.columns[0].cells[0]).toMatchObject({ deviation: '+10.0', good: true, letter: 'S' })
    expect(matrix.columns[1].cells[1]).toMatchObject({ deviation: '0.0', good: true, letter: 'B' })
    expect(matrix.columns[0].cells[2]).toMatchObject({ value: `\u2212${Math.round(lines[2].value! * 10) / 10}%`, good: true, letter: 'A' })
    // Graded as it reads there: the weaker variant earns its share of the stronger's score, never more.
    const own = gradeRiven(base, lines, 8, null).score!
    expect(matrix.columns.map((column) => column.score.score)).toEqual([Math.round(own * (1 / 1.3)), own])
    const scores = matrix.columns.map((column) => column.score.score!)
    expect(matrix.range).toBe(
      `${Math.min(...scores)}~${Math.max(...scores)}分 · ${matrix.columns.map((column) => column.score.grade).join(' / ')}`,
    )
  })

  it('shows one weapon as its stat bounds, and nothing for an invalid shape', () => {
    const matrix = familyMatrix(base, [base], lines, null)!
    expect([matrix.heading, matrix.title, matrix.columns.length]).toEqual(['STAT BOUNDS', 'Test · 词条边界', 1])
    expect(familyMatrix(base, [base], lines.slice(0, 1), null)).toBeNull()
    expect(familyMatrix(base, [], lines, null)).toBeNull()
  })
})
