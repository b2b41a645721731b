import WEAPONS from 'virtual:riven-weapons'
import { describe, expect, it } from 'vitest'
import { cardBoxes, ocrBox } from './ocr_test_support'
import { parseRivenLines, repairRivenValue } from './riven_lines'
import { estimateRivenRank } from './riven_shape'
import { statByTag } from './riven_stats'

const summary = (texts: readonly string[]) =>
  parseRivenLines(cardBoxes(texts), WEAPONS).lines.map((line) => [line.stat?.tag ?? line.rawName, line.value, line.neg])

describe('parseRivenLines', () => {
  it('makes the fourth of four positive-looking lines negative and marks it suspect', () => {
    const parsed = parseRivenLines(cardBoxes(['+80%暴击几率', '+60%暴击伤害', '+50%多重射击', '+40%变焦']), WEAPONS)
    expect(parsed.lines.map((line) => line.neg)).toEqual([false, false, false, true])
    expect(parsed.suspectNeg).toBe(true)
  })

  it('reads a minus returned as a box of its own, and keeps a dash before a word as text', () => {
    const boxes = [
      ocrBox('+80%', 40, 40),
      ocrBox('暴击几率', 140, 40),
      ocrBox('一', 40, 80),
      ocrBox('12.3%', 70, 80),
      ocrBox('变焦', 180, 80),
    ]
    expect(parseRivenLines(boxes, WEAPONS).lines.map((line) => [line.stat?.tag, line.value, line.neg])).toEqual([
      ['WeaponCritChanceMod', 80, false],
      ['WeaponZoomFovMod', 12.3, true],
    ])
    const dashWord = [ocrBox('—', 40, 40), ocrBox('变焦', 70, 40), ocrBox('12.3%', 180, 40)]
    expect(parseRivenLines(dashWord, WEAPONS).lines.map((line) => [line.value, line.neg])).toEqual([[12.3, false]])
  })

  it.each([
    ['x0.75 攻击速度', ['WeaponFireRateMod', 25, true]],
    ['x1.3 攻击速度', ['WeaponFireRateMod', 30, false]],
    ['x2 攻击速度', ['WeaponFireRateMod', 2, false]],
    ['-45% 后坐力', ['WeaponRecoilReductionMod', 45, false]],
    ['+45% 后坐力', ['WeaponRecoilReductionMod', 45, true]],
    ['+30% 连击计数获取', ['WeaponMeleeComboPointsOnHitMod', 30, true]],
    ['-60% 病毒伤害', ['SplicedViral', 60, false]],
    ['+12.3% 奇怪词', ['奇怪词', 12.3, false]],
  ])('reads %j as one line', (text, line) => {
    expect(summary([text])).toEqual([line])
  })

  it.each([['段位 16'], ['循环 8 次'], ['奇怪词 900'], ['+12%暴击几率 +8%多重射击 +5%伤害 +3%变焦'], ['12']])(
    'reads no line from %j',
    (text) => {
      expect(summary([text])).toEqual([])
    },
  )

  it('keeps the first line of a stat and sign, stats before unknown names', () => {
    expect(summary(['+12% 奇怪词', '+80% 暴击几率', '+90% 暴击几率'])).toEqual([
      ['WeaponCritChanceMod', 80, false],
      ['奇怪词', 12, false],
    ])
  })

  it('matches every stat of every class and repairs nothing when the weapon is not found', () => {
    const parsed = parseRivenLines(cardBoxes(['+965% 暴击伤害', '+20% 攻击范围']), WEAPONS)
    expect(parsed.weapon).toBeNull()
    expect(parsed.lines.map((line) => [line.stat?.tag, line.value])).toEqual([
      ['WeaponCritDamageMod', 965],
      ['WeaponMeleeRangeIncMod', 20],
    ])
  })

  it('detects the weapon from the title, skips the title row and repairs a misread value', () => {
    // Acceltra, disposition 0.65, two positives and a negative: multishot expects 72.4, critical damage 96.5, zoom 19.3.
    const parsed = parseRivenLines(cardBoxes(['迅发电浆炮 Critatox', '+72.4% 多重射击', '+965% 暴击伤害', '-19.3% 变焦']), WEAPONS)
    expect(parsed.weapon?.slug).toBe('acceltra')
    expect(parsed.lines.map((line) => [line.stat?.tag, line.value, line.neg])).toEqual([
      ['WeaponFireIterationsMod', 72.4, false],
      ['WeaponCritDamageMod', 96.5, false],
      ['WeaponZoomFovMod', 19.3, true],
    ])
  })

  it('keeps the values of an unranked card, so its rank shows', () => {
    // The same card at rank 0 reads a ninth of the full values; repairing would multiply them by ten.
    const parsed = parseRivenLines(cardBoxes(['迅发电浆炮 Critatox', '+8% 多重射击', '+10.7% 暴击伤害', '-2.1% 变焦']), WEAPONS)
    expect(parsed.lines.map((line) => line.value)).toEqual([8, 10.7, 2.1])
    expect(estimateRivenRank(parsed.weapon, parsed.lines)).toBe(0)
  })
})

describe('repairRivenValue', () => {
  // Ammo maximum as the negative of a two-positive card on a rifle of disposition 0.5: band 10.5 to 14.6.
  const ammo = statByTag('WeaponAmmoMaxMod')!
  it.each([
    [123, 12.3],
    [12.3, 12.3],
    [1.23, 12.3],
    [112, 11.2],
    [55, 55],
  ])('%d -> %d', (value, repaired) => {
    expect(repairRivenValue(ammo, 'rifle', 0.5, -0.495, value)).toBe(repaired)
  })

  it('leaves a stat the class cannot roll alone', () => {
    expect(repairRivenValue(ammo, 'melee', 1, 0.75, 123)).toBe(123)
  })
})
