import { describe, expect, it } from 'vitest'
import { firstImage, rankStatus, rankWarning, recognisedLines, recognitionStatus } from './recognition_report'
import type { RivenOcrResult } from './riven_ocr'
import { statByTag } from './riven_stats'

const result = (count: number, fields: Partial<RivenOcrResult> = {}): RivenOcrResult => ({
  weapon: null,
  lines: Array.from({ length: count }, () => ({ stat: statByTag('WeaponCritChanceMod')!, value: 10, neg: false, rawName: '暴击几率' })),
  suspectNeg: false,
  raw: '',
  lowConf: false,
  ...fields,
})

describe('the recognition status', () => {
  it.each([
    [result(0), null, 8, '未识别到词条，请手动填写'],
    [result(3), '绝路', 8, '识别到 3 条词条·绝路——请核对数值'],
    [result(4, { suspectNeg: true, lowConf: true }), null, 8, '识别到 4 条词条——负词条符号未识别，末行已按卡面规则判负，请核对数值'],
    [result(2, { lowConf: true }), null, 8, '识别到 2 条词条——部分行置信度偏低，请核对数值'],
    [result(4), '绝路', 4, '识别到 4 条词条·绝路·疑似 R4（数值约满级 56%）——请上传满级截图，当前评级仅供参考——请核对数值'],
  ])('%#', (answer, weapon, rank, text) => {
    expect(recognitionStatus(answer, weapon, rank)).toBe(text)
  })

  it('warns of a card below full rank, and says nothing at full rank', () => {
    expect(rankWarning(4)).toBe('这张卡疑似未满级（约 R4）——请在游戏里升到满级后重新截图分析')
    expect(rankStatus(8)).toBe('')
  })
})

describe('recognised lines on the page', () => {
  it('keeps stats and signs, makes a value of 0 empty, names the stat for the class and pads to two', () => {
    const answer = result(0, {
      lines: [
        { stat: statByTag('WeaponFireRateMod')!, value: 0, neg: false, rawName: '攻击速度' },
        { stat: null, value: 5, neg: true, rawName: '未知' },
      ],
    })
    expect(recognisedLines(answer, 'melee').map(({ stat, value, neg, locked, q }) => [stat?.tag ?? null, value, neg, locked, q])).toEqual([
      ['WeaponFireRateMod', null, false, false, '攻击速度'],
      [null, 5, true, false, ''],
    ])
    expect(recognisedLines(result(0), null)).toHaveLength(2)
  })
})

describe('dropped files', () => {
  const file = (name: string, type: string) => new File(['x'], name, { type })

  it.each([
    ['one image', [file('card.png', 'image/png')], 'card.png', undefined, undefined],
    [
      'a text file and an image',
      [file('notes.txt', 'text/plain'), file('card.jpg', 'image/jpeg')],
      'card.jpg',
      '检测到多个文件，仅识别第一张',
      undefined,
    ],
    ['two images', [file('a.png', 'image/png'), file('b.png', 'image/png')], 'a.png', '检测到多个文件，仅识别第一张', undefined],
    ['no image', [file('notes.txt', 'text/plain')], null, undefined, '仅支持图片文件'],
  ])('%s', (_, files, name, notice, error) => {
    const picked = firstImage(files)
    expect(picked.image?.name ?? null).toBe(name)
    expect('notice' in picked ? picked.notice : undefined).toBe(notice)
    expect('error' in picked ? picked.error : undefined).toBe(error)
  })
})
