import { describe, expect, it } from 'vitest'
import { round1 } from './riven_expect'
import { INVALID_SHAPE_VERDICT, gradeRiven } from './riven_grade'
import { estimateRivenRank, expectedRangeText, rankFactor, rivenShapeKey, signedValueText } from './riven_shape'
import { atBand, expectedOf, line, testWeapon } from './riven_test_support'
import type { RivenMetaEntry } from './riven_weapons'

const DMG = 'WeaponDamageAmountMod'
const MS = 'WeaponFireIterationsMod'
const CC = 'WeaponCritChanceMod'
const CD = 'WeaponCritDamageMod'
const ZOOM = 'WeaponZoomFovMod'
const rifle = testWeapon()

describe('gradeRiven', () => {
  it('gives two tier-S positives at the top of their band 100 and S+, with the verdicts in order', () => {
    const grade = gradeRiven(rifle, [atBand(DMG, 100, rifle, '2p0n'), atBand(MS, 100, rifle, '2p0n')])
    expect(grade).toMatchObject({ key: '2p0n', fitScore: 100, rollScore: 100, score: 100, grade: 'S+', shape: '基伤多重形态' })
    expect(grade.lines[0]).toEqual({ expected: round1(165 * 0.99), rollPct: 100, bandPct: 100 })
    expect(grade.verdicts).toEqual([
      '测试步枪 倾向 1.00（3●，平均）——数值被放大0%',
      '形态「基伤多重形态」，词条数系数 正×0.99',
      '最弱词条：伤害',
      '锁洗建议：锁定「伤害」· 带内 100% 接近顶 roll',
    ])
  })

  it('caps a riven with a value far over its band at B and names the legal range', () => {
    const over = atBand(DMG, 120, rifle, '2p0n')
    const grade = gradeRiven(rifle, [over, atBand(MS, 100, rifle, '2p0n')])
    expect([grade.rollScore, grade.score, grade.grade]).toEqual([50, Math.round(55 + 0.45 * 50), 'B'])
    const range = expectedRangeText(round1(165 * 0.99), false)
    expect(grade.verdicts).toContain(`「伤害」${over.value} 超出合法区间（${range}）——疑似识别错误或填错位数，请核对`)
    expect(grade.verdicts).toContain('「伤害」带内 120% 超出顶 roll——数值越界，请核对')
  })

  it('holds three tier C and D positives at C with the zero-fit verdict', () => {
    const tags = ['WeaponImpactDamageMod', ZOOM, 'WeaponArmorPiercingDamageMod']
    const grade = gradeRiven(
      rifle,
      tags.map((tag) => atBand(tag, 100, rifle, '3p0n')),
    )
    expect(grade.fitScore).toBe(Math.round(((0.5 + 0.15 + 0.5) / (3 * 1.5)) * 100))
    expect([grade.score, grade.grade, grade.shape]).toEqual([Math.round(0.55 * 26 + 45), 'C', '玩具词条·待洗'])
    expect(grade.verdicts[0]).toBe('词条组合对该武器零实战契合（无核心/可用词条）——社区口径属待洗档，roll 高低不改变结论')
  })

  it('caps positives of tier B alone at B', () => {
    const tags = ['WeaponSlashDamageMod', 'WeaponReloadSpeedMod']
    const grade = gradeRiven(rifle, [...tags.map((tag) => atBand(tag, 100, rifle, '2p1n')), atBand(ZOOM, 50, rifle, '2p1n', true)])
    expect(grade.grade).toBe('B')
    expect(grade.verdicts[0]).toBe('无强词条支撑——最高评级封顶 B，建议继续洗')
  })

  it('caps a spliced stat on the negative slot at B and says where it belongs', () => {
    const grade = gradeRiven(rifle, [
      atBand(CC, 100, rifle, '2p1n'),
      atBand(CD, 100, rifle, '2p1n'),
      atBand('SplicedViral', 50, rifle, '2p1n', true),
    ])
    expect([grade.score, grade.grade]).toEqual([Math.round(0.55 * 80 + 45 + 3), 'B'])
    expect(grade.verdicts).toContain('「病毒伤害」只会出现在正词条位——当前勾的是 负 位，请修正符号或核对截图')
  })

  // Two positives at band 62: fit 100, roll 62, total 82.9 before the negative.
  it.each([
    ['a harmless negative inside its band', ZOOM, 50, 82.9 + 12, '免费负——强度不影响价值'],
    ['a severe negative at band 50', CC, 50, 82.9 - 15, '致命负面——诅咒强度 50%，重创价值'],
    ['a severe negative below band 35', CC, 20, 82.9 - 10.5, '致命负面——诅咒强度 35%，重创价值'],
  ])('adjusts for %s', (_, tag, band, total, note) => {
    const grade = gradeRiven(rifle, [atBand(DMG, 62, rifle, '2p1n'), atBand(MS, 62, rifle, '2p1n'), atBand(tag, band, rifle, '2p1n', true)])
    expect(grade.rollScore).toBe(62)
    expect(grade.score).toBe(Math.round(total))
    expect(grade.lines[2].note).toBe(note)
  })

  it('scales the expected values at rank 4 by 5/9 and says so', () => {
    const grade = gradeRiven(rifle, [atBand(DMG, 50, rifle, '2p0n', false, 4), atBand(MS, 50, rifle, '2p0n', false, 4)], 4)
    expect(grade.lines[0].expected).toBe(round1(165 * 0.99 * (5 / 9)))
    expect(grade.lines[0].bandPct).toBe(50)
    expect(grade.verdicts).toContain('紫卡等级 R4（未满级）——期望带已按 ×0.556 折算；满级时各词条 ≈ 当前值 ×1.8')
  })

  it('weighs positives by the meta and reports its hits', () => {
    const meta: RivenMetaEntry = { pos: [DMG], posOpt: [MS], neg: [ZOOM], raw: '', synced: '' }
    const grade = gradeRiven(rifle, [atBand(DMG, 100, rifle, '2p0n'), atBand(MS, 100, rifle, '2p0n')], 8, meta)
    expect(grade.fitScore).toBe(Math.round(((1.5 * 1.15 + 1.5) / (2 * 1.725)) * 100))
    expect(grade.verdicts[0]).toBe('社区契合：1/2 命中推荐词条（另 1 条可选位）')
  })

  it('names a locked line and a spliced line', () => {
    const lines = [{ ...atBand(DMG, 80, rifle, '2p0n'), locked: true }, atBand('SplicedViral', 80, rifle, '2p0n')]
    const verdicts = gradeRiven(rifle, lines).verdicts
    expect(verdicts).toContain('已锁定「伤害」——循环时该词条不变 · 正负词条数冻结为 2正0负')
    expect(verdicts.at(-1)).toBe('「病毒伤害」为熔接词条——裂罅熔接产物，自动锁定不占锁定位、循环赤毒不翻倍')
  })

  it.each([
    [testWeapon({ zh: '迅发电浆炮', dispo: 0.65, dots: 2 }), '迅发电浆炮 倾向 0.65（2●，极弱）——数值被压缩35%'],
    [testWeapon({ zh: '', en: 'Kronen', cls: 'melee', dispo: 1.43, dots: 5 }), 'Kronen 倾向 1.43（5●，极强）——数值被放大43%'],
  ])('describes the disposition', (weapon, verdict) => {
    expect(gradeRiven(weapon, [line(CC, 100), line(CD, 100)]).verdicts).toContain(verdict)
  })

  it.each([
    ['no weapon', null, [line(DMG, 1), line(MS, 1)], []],
    ['one positive', rifle, [line(DMG, 1), line(ZOOM, 1, true)], []],
    ['four positives', rifle, [line(DMG, 1), line(MS, 1), line(CC, 1), line(CD, 1)], [INVALID_SHAPE_VERDICT]],
    [
      'a valueless extra positive',
      rifle,
      [line(DMG, 1), line(MS, 1), line(CC, 1), { stat: null, value: 5, neg: false }],
      [INVALID_SHAPE_VERDICT],
    ],
  ])('gives no grade for %s', (_, weapon, lines, verdicts) => {
    expect(gradeRiven(weapon, lines)).toEqual({
      key: null,
      lines: [],
      fitScore: null,
      rollScore: null,
      score: null,
      grade: null,
      shape: '',
      verdicts,
    })
  })

  it('notes a line without a stat and a stat the class cannot roll, with no numbers', () => {
    const grade = gradeRiven(rifle, [line(DMG, 100), line(MS, 50), line('WeaponMeleeRangeIncMod', 1, true)])
    expect(grade.lines[2]).toEqual({ expected: null, rollPct: null, bandPct: null, note: '该词条不适用于此武器类' })
    const unnamed = gradeRiven(rifle, [line(DMG, 100), line(MS, 50), { stat: null, value: null, neg: true }])
    expect(unnamed.lines[2].note).toBe('未选择词条')
  })
})

describe('rank and range helpers', () => {
  it.each([
    [8, 1],
    [4, 5 / 9],
    [0, 1 / 9],
    [12, 1],
    [-3, 1 / 9],
    [4.9, 5 / 9],
    [Number.NaN, 1 / 9],
  ])('rankFactor(%d) = %d', (rank, factor) => {
    expect(rankFactor(rank)).toBe(factor)
  })

  it.each([
    [2, 0, '2p0n'],
    [3, 1, '3p1n'],
    [1, 1, null],
    [4, 0, null],
    [2, 2, null],
  ] as const)('rivenShapeKey(%d, %d) = %s', (positives, negatives, key) => {
    expect(rivenShapeKey(positives, negatives)).toBe(key)
  })

  it('estimates rank 4 from values at half the full-rank magnitudes', () => {
    const lines = [DMG, MS]
      .map((tag) => line(tag, 0.5 * expectedOf(tag, rifle, '2p1n')))
      .concat(line(ZOOM, 0.5 * expectedOf(ZOOM, rifle, '2p1n', true), true))
    expect(estimateRivenRank(rifle, lines)).toBe(4)
    expect(estimateRivenRank(null, lines)).toBe(8)
    expect(estimateRivenRank(rifle, [line(DMG, 1)])).toBe(8)
  })

  it.each([
    [12.3, false, '11.1 ~ 13.5'],
    [12.3, true, '\u221213.5 ~ \u221211.1'],
    [-81, false, '\u221289.1 ~ \u221272.9'],
    [-81, true, '72.9 ~ 89.1'],
  ])('expectedRangeText(%d, %s)', (expected, neg, text) => {
    expect(expectedRangeText(expected, neg)).toBe(text)
  })

  it.each([
    [-45.26, false, -81, '\u221245.3'],
    [45.26, true, 12, '\u221245.3'],
    [45.24, false, 12, '45.2'],
  ])('signedValueText(%d, %s, %d)', (value, neg, expected, text) => {
    expect(signedValueText(value, neg, expected)).toBe(text)
  })
})
