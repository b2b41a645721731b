import { describe, expect, it } from 'vitest'
import { groupOcrRows, joinOcrRow } from './ocr_rows'
import { matchRivenStat, normalizeOcrText, parseStatNumbers } from './ocr_text'
import { ocrBox } from './ocr_test_support'

describe('normalizeOcrText', () => {
  it.each([
    ['＋12.3％ 暴擊傷害', '+12.3%暴击伤害'],
    ['－5 ％', '-5%'],
    ['—5', '-5'],
    ['–5', '-5'],
    ['l5 I2 |3 O4', '15121304'],
    ['Iron lab', 'Ironlab'],
    ['觸發 狀態', '觸发状态'],
  ])('%j -> %j', (text, normal) => {
    expect(normalizeOcrText(text)).toBe(normal)
  })
})

describe('matchRivenStat', () => {
  it.each([
    ['暴击几率', undefined, 'WeaponCritChanceMod'],
    ['暴击几', 'melee', 'WeaponCritChanceMod'],
    ['攻击速度', 'melee', 'WeaponFireRateMod'],
    ['·多重射击', 'rifle', 'WeaponFireIterationsMod'],
    ['伤害', 'melee', 'WeaponMeleeDamageMod'],
    ['伤害', 'rifle', 'WeaponDamageAmountMod'],
    ['Critical Damage', undefined, 'WeaponCritDamageMod'],
    ['重击起手', 'melee', 'SplicedHeavyWindup'],
  ] as const)('%j on %s is %s', (text, cls, tag) => {
    expect(matchRivenStat(text, cls)?.tag).toBe(tag)
  })

  it.each([
    ['', undefined],
    ['· •', undefined],
    ['段位', undefined],
    ['多重射击', 'melee'],
  ] as const)('%j on %s matches nothing', (text, cls) => {
    expect(matchRivenStat(text, cls)).toBeNull()
  })
})

describe('parseStatNumbers', () => {
  it('reads each number with its sign, the text after it and the text before it', () => {
    expect(parseStatNumbers('+12.3%暴击伤害·-5%变焦')).toEqual([
      { sign: '+', value: 12.3, decimal: true, name: '暴击伤害·', preName: '' },
      { sign: '-', value: 5, decimal: false, name: '变焦', preName: '暴击伤害·' },
    ])
  })

  it('keeps a multiplier mark and drops a number that stands alone', () => {
    expect(parseStatNumbers('x1.25多重射击').map((number) => [number.sign, number.value])).toEqual([['x', 1.25]])
    expect(parseStatNumbers('12')).toEqual([])
  })
})

describe('rows', () => {
  it('groups boxes by their vertical centre and reads each row from the left', () => {
    const rows = groupOcrRows([ocrBox('暴击几率', 200, 102), ocrBox('+80%', 40, 100), ocrBox('标题', 40, 40), ocrBox('变焦', 150, 160)])
    expect(rows.map((row) => row.map((box) => box.text))).toEqual([['标题'], ['+80%', '暴击几率'], ['变焦']])
  })

  it('turns a lone dash before a number into its minus and keeps one before a word', () => {
    expect(joinOcrRow([ocrBox('一', 10, 100), ocrBox('12.3%', 40, 100), ocrBox('变焦', 140, 100)])).toBe('-12.3% · 变焦')
    expect(joinOcrRow([ocrBox('—', 10, 100), ocrBox('变焦', 140, 100)])).toBe('— · 变焦')
  })
})
