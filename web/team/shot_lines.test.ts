import { describe, expect, it } from 'vitest'
import { boxAt } from './shot_test_support'
import { groupShotColumns, matchMemberName, parseRelicLine, roomRefinementOf } from './shot_lines'

describe('parseRelicLine', () => {
  it.each([
    { text: '古紀 A1 遺物 無瑕', relic: '古纪 A1', refinement: '无暇' },
    { text: '后纪C3遗物', relic: '后纪 C3', refinement: null },
    { text: '後紀 n12 遗物 光輝', relic: '后纪 N12', refinement: '光辉' },
    { text: '前紀 b2 遺物（优良）', relic: '前纪 B2', refinement: '优良' },
    { text: '先鋒 Z5遗物 无瑕', relic: '先锋 Z5', refinement: '无暇' },
    { text: '完整 中纪 V4 遗物 光辉', relic: '中纪 V4', refinement: '完整' },
    { text: '安魂 R1 遗物 中纪 A2 遗物', relic: '安魂 R1', refinement: null },
  ])('$text reads as $relic with $refinement', ({ text, relic, refinement }) => {
    expect(parseRelicLine(text)).toEqual({ relic, refinement })
  })

  it.each(['古纪 A1', '古纪 A123 遗物', '古纪 AB1 遗物', '新纪 A1 遗物', '', 'A1 遗物 光辉'])('%j is no relic line', (text) => {
    expect(parseRelicLine(text)).toBeNull()
  })
})

describe('the room refinement of a word read off the screen', () => {
  it.each([
    ['完整', '完整'],
    ['优良', '精制'],
    ['无暇', '无瑕'],
    ['無暇', '无瑕'],
    ['無瑕', '无瑕'],
    ['无瑕', '无瑕'],
    ['光辉', '光辉'],
    ['光輝', '光辉'],
    ['闪亮', null],
    [null, null],
  ])('%s -> %s', (word, room) => {
    expect(roomRefinementOf(word)).toBe(room)
  })

  it('every word the screen reads has a room refinement', () => {
    for (const text of ['古纪 A1 遗物 完整', '古纪 A1 遗物 优良', '古纪 A1 遗物 無瑕', '古纪 A1 遗物 光輝']) {
      expect(['完整', '精制', '无瑕', '光辉']).toContain(roomRefinementOf(parseRelicLine(text)!.refinement))
    }
  })
})

describe('groupShotColumns', () => {
  it('splits where neighbouring centres are more than 0.12 of the widest centre apart', () => {
    const lines = [boxAt('d', 1000), boxAt('a', 100), boxAt('c', 341), boxAt('b', 220)]
    expect(groupShotColumns(lines).map((column) => column.map((line) => line.text))).toEqual([['a', 'b'], ['c'], ['d']])
  })

  it('compares with the last line placed, so a slow drift stays one column', () => {
    const lines = [1000, 1100, 1200, 1300, 1400].map((x) => boxAt(String(x), x))
    expect(groupShotColumns(lines)).toHaveLength(1)
  })

  it('gives no column for no lines, and a gap of at least 0.12 for tiny screens', () => {
    expect(groupShotColumns([])).toEqual([])
    expect(groupShotColumns([boxAt('a', 0.1), boxAt('b', 0.2)])).toHaveLength(1)
  })
})

describe('matchMemberName', () => {
  const names = ['xabc', 'Nova Pilot', 'Nova', 'ab', '']
  it.each([
    { text: 'ab', name: 'xabc', why: 'the name contains the text' },
    { text: ' NOVA   pilot 已就绪', name: 'Nova Pilot', why: 'the text contains the name, in any case and spacing' },
    { text: 'nova', name: 'Nova Pilot', why: 'the longest name that counts wins' },
    { text: 'a', name: null, why: 'a single character names nobody' },
    { text: 'zz', name: null, why: 'no name' },
    { text: '   ', name: null, why: 'an empty text' },
  ])('$text -> $name: $why', ({ text, name }) => {
    expect(matchMemberName(text, names)).toBe(name)
  })

  it('never matches a name of two characters, and keeps the earlier name on a tie', () => {
    expect(matchMemberName('ab', ['ab'])).toBeNull()
    expect(matchMemberName('abcd', ['abc', 'bcd'])).toBe('abc')
  })
})
