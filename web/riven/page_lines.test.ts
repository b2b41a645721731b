import { describe, expect, it } from 'vitest'
import {
  addLine,
  canMakeNegative,
  emptyLine,
  flipSign,
  metaMark,
  removeLine,
  rescaleLines,
  rescaleToast,
  statOptions,
  toggleLock,
  TOO_MANY_POSITIVES,
  type PageLine,
} from './page_lines'
import { statByTag } from './riven_stats'
import { testWeapon } from './riven_test_support'

const line = (tag: string | null, value: number | null = null, neg = false, locked = false): PageLine => ({
  stat: tag ? statByTag(tag)! : null,
  value,
  neg,
  locked,
  q: '',
})
const signs = (lines: readonly PageLine[]) => lines.map((entry) => (entry.neg ? '-' : '+')).join('')

describe('adding lines and the third-positive rule', () => {
  it.each([
    ['two positives', [line(null), line(null)], '+++'],
    ['three positives, stats or not', [line('WeaponCritChanceMod'), line(null), line(null)], '+++-'],
    ['two positives and a negative', [line(null), line(null), line(null, null, true)], '++-+'],
  ])('%s: the new line is negative only after three positives', (_, lines, after) => {
    expect(signs(addLine(lines))).toBe(after)
  })

  it('adds nothing at four lines', () => {
    const four = [line(null), line(null), line(null), line(null, null, true)]
    expect(addLine(four)).toHaveLength(4)
  })

  it('refuses to make a fourth line positive beside three positives', () => {
    const lines = addLine([line('WeaponCritChanceMod'), line('WeaponCritDamageMod'), line('WeaponFireIterationsMod')])
    expect(flipSign(lines, 3)).toEqual({ refused: TOO_MANY_POSITIVES })
  })

  it.each([
    ['no negative yet', [line('WeaponCritChanceMod'), line('WeaponCritDamageMod')], 1, true, '+-'],
    [
      'a negative with a stat',
      [line('WeaponCritChanceMod'), line('WeaponCritDamageMod'), line('WeaponZoomFovMod', 1, true)],
      1,
      false,
      '++-',
    ],
    ['a negative without a stat', [line('WeaponCritChanceMod'), line('WeaponCritDamageMod'), line(null, null, true)], 1, true, '+--'],
  ])('a positive line turns negative with %s', (_, lines, index, allowed, after) => {
    expect(canMakeNegative(lines, index)).toBe(allowed)
    expect(signs(flipSign(lines, index).lines!)).toBe(after)
  })

  it('turns a negative line positive below three positives', () => {
    expect(signs(flipSign([line(null), line(null), line('WeaponZoomFovMod', 1, true)], 2).lines!)).toBe('+++')
  })

  it('keeps two lines when one of two is removed', () => {
    const left = removeLine([line('WeaponCritChanceMod'), line('WeaponCritDamageMod')], 0)
    expect(left.map((entry) => entry.stat?.tag ?? null)).toEqual(['WeaponCritDamageMod', null])
  })
})

describe('the lock', () => {
  const lines = [line('WeaponCritChanceMod'), line('WeaponCritDamageMod', null, false, true), line(null)]
  it.each([
    [0, [true, false, false]],
    [1, [false, false, false]],
    [2, [false, true, false]],
  ])('pressed on line %i', (index, locked) => {
    expect(toggleLock(lines, index).map((entry) => entry.locked)).toEqual(locked)
  })
})

describe('the stat field', () => {
  const tags = (found: { tag: string }[]) => found.map((stat) => stat.tag)

  it('offers nothing without a weapon', () => {
    expect(statOptions(null, [line(null), line(null)], 0, '')).toEqual([])
  })

  it('offers the stats of the class by tier, without those other lines use', () => {
    const found = statOptions('rifle', [line(null), line('WeaponCritChanceMod')], 0, '')
    expect(found.length).toBeLessThanOrEqual(40)
    expect(tags(found)).not.toContain('WeaponCritChanceMod')
    expect(tags(found)).not.toContain('WeaponMeleeDamageMod')
    const ranks = found.map((stat) => 'SABCD'.indexOf(stat.tier))
    expect(ranks).toEqual([...ranks].sort((a, b) => a - b))
    expect(found[0].tier).toBe('S')
  })

  it.each([
    ['melee name', 'melee', '攻击速度', 'WeaponFireRateMod'],
    ['English name, any case', 'rifle', 'multishot', 'WeaponFireIterationsMod'],
    ['alias', 'melee', '重击起手', 'SplicedHeavyWindup'],
  ])('matches a %s', (_, cls, text, tag) => {
    expect(tags(statOptions(cls as 'melee' | 'rifle', [line(null), line(null)], 0, text))).toContain(tag)
  })

  it.each([[{ pos: ['A'], posOpt: ['B'], neg: ['C'], raw: '', synced: '' }, ['A', 'B', 'C', 'D'], [' \u2605', ' \u2606', ' \u25c7', '']]])(
    'marks meta stats',
    (meta, tagsIn, marks) => {
      expect(tagsIn.map((tag) => metaMark(tag, meta))).toEqual(marks)
      expect(metaMark('A', null)).toBe('')
    },
  )
})

describe('a variant of the family', () => {
  it.each([
    ['percent to one decimal', 'WeaponCritChanceMod', 100, 130],
    ['flat to two decimals', 'WeaponPunctureDepthMod', 2.7, 3.51],
  ])('rescales %s', (_, tag, before, after) => {
    const from = testWeapon({ dispo: 1 })
    const to = testWeapon({ slug: 'test_rifle_prime', zh: '测试步枪 Prime', dispo: 1.3 })
    const rescaled = rescaleLines([line(tag, before), line(null)], from, to)
    expect(rescaled.lines[0].value).toBe(after)
    expect(rescaled.lines[1].value).toBeNull()
    expect(rescaled.changed).toBe(true)
    expect(rescaleToast(to, rescaled.ratio)).toBe('数值已按 测试步枪 Prime 倾向换算（×1.300）')
  })

  it('reports no change when no line has a value', () => {
    expect(rescaleLines([emptyLine(), emptyLine()], testWeapon(), testWeapon({ dispo: 1.3 })).changed).toBe(false)
  })
})
