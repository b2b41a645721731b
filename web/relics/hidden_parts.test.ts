import { describe, expect, it } from 'vitest'
import { clampPage, hiddenPage, hiddenPageCount, matchSegments, moveActive, sortedHidden, suggestHidden } from './hidden_parts'
import type { RewardEntry } from './reward_index'

const entry = (name: string, nameEn: string): RewardEntry => ({
  key: name,
  name,
  nameEn,
  slug: '',
  ducats: 0,
  rarity: '普通',
  sources: [],
  relics: [],
})

describe('the hidden-parts dialog', () => {
  it('pages the names 16 at a time, filling the last page with blanks', () => {
    const names = Array.from({ length: 17 }, (_, i) => `n${String(i).padStart(2, '0')}`)
    expect([hiddenPageCount(0), hiddenPageCount(16), hiddenPageCount(17)]).toEqual([1, 1, 2])
    expect(hiddenPage(names, 1)).toEqual(names.slice(0, 16))
    expect(hiddenPage(names, 2)).toEqual(['n16', ...Array(15).fill(null)])
    expect(hiddenPage([], 1)).toEqual(Array(16).fill(null))
    // A page past the end after a restore shows the last page.
    expect([clampPage(3, 17), clampPage(2, 16), clampPage(0, 5)]).toEqual([2, 1, 1])
  })

  it('sorts the hidden names in Chinese collation', () => {
    // By pinyin, not by code point (中 comes before 啊 and 波 there); Chinese collation puts Latin after Han.
    expect(sortedHidden(['中', 'forma', '啊', '波'])).toEqual(['啊', '波', '中', 'forma'])
  })

  it('suggests up to 8 rewards not yet hidden by either name, in any case', () => {
    const rewards = [
      entry('福马 蓝图', 'Forma Blueprint'),
      entry('Forma 一套', 'Forma Set'),
      ...Array.from({ length: 10 }, (_, i) => entry(`Prime ${i}`, `p${i}`)),
    ]
    const hidden = new Set(['Forma 一套'])
    expect(suggestHidden(rewards, 'FORMA', (e) => hidden.has(e.name)).map((e) => e.name)).toEqual(['福马 蓝图'])
    expect(suggestHidden(rewards, 'prime', () => false)).toHaveLength(8)
    expect(suggestHidden(rewards, '  ', () => false)).toEqual([])
  })

  it.each([
    [-1, 3, 1, 0],
    [-1, 3, -1, 2],
    [2, 3, 1, 0],
    [0, 3, -1, 2],
    [1, 3, 1, 2],
    [0, 0, 1, -1],
  ] as const)('from %d of %d, a step of %d makes %d active', (active, count, step, next) => {
    expect(moveActive(active, count, step)).toBe(next)
  })

  it.each([
    [
      'Forma Blueprint',
      'blue',
      [
        ['Forma ', false],
        ['Blue', true],
        ['print', false],
      ],
    ],
    [
      'Forma Blueprint',
      'forma',
      [
        ['Forma', true],
        [' Blueprint', false],
      ],
    ],
    [
      '福马(蓝图)',
      '(',
      [
        ['福马', false],
        ['(', true],
        ['蓝图)', false],
      ],
    ],
    ['<b>x</b>', 'zzz', [['<b>x</b>', false]]],
  ] as const)('%s around %j', (text, query, parts) => {
    expect(matchSegments(text, query).map((s) => [s.text, s.hit])).toEqual(parts)
  })
})
