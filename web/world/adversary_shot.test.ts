import { describe, expect, it } from 'vitest'
import type { OcrLine } from '../riven/riven_api'
import { CODA_BATCH_A, TENET_WEAPONS } from './adversary'
import { readAdversaryShot, roundPct } from './adversary_shot'

// A line of text at (x, y), 20 pixels high.
const line = (text: string, x: number, y: number, score = 0.9): OcrLine => ({
  text,
  score,
  box: [
    [x - 40, y - 10],
    [x + 40, y - 10],
    [x + 40, y + 10],
    [x - 40, y + 10],
  ],
})

const read = (lines: OcrLine[], weapons = CODA_BATCH_A) => Object.fromEntries(readAdversaryShot(lines, weapons).entries)

describe('reading the shop list', () => {
  it.each<[string, OcrLine[], Record<string, { elem: string | null; pct: number | null }>]>([
    [
      '火电 beside a Coda weapon reads heat',
      [line('血肢', 100, 100), line('火电 35%', 300, 100)],
      { 'Coda Hema': { elem: 'heat', pct: 35 } },
    ],
    [
      'a decimal per cent is rounded like an entry',
      [line('终幕·脓疱', 100, 100), line('辐射 99.5%', 300, 102)],
      { 'Coda Pox': { elem: 'radiation', pct: 99 } },
    ],
    ['a per cent below one rounds away', [line('脓疱', 100, 100), line('毒 0.4%', 300, 100)], { 'Coda Pox': { elem: 'toxin', pct: null } }],
    ['120% reads as 20', [line('Coda Mire', 100, 100), line('冰冻 120%', 300, 100)], { 'Coda Mire': { elem: 'cold', pct: 20 } }],
    ['the element and per cent on the name line', [line('米尔 电击 41.6%', 100, 100)], { 'Coda Mire': { elem: 'electric', pct: 42 } }],
    [
      'each row takes its own nearest mark',
      [line('血肢', 100, 100), line('冲击 30%', 300, 100), line('脓疱', 100, 160), line('磁力 55%', 300, 160)],
      { 'Coda Hema': { elem: 'impact', pct: 30 }, 'Coda Pox': { elem: 'magnetic', pct: 55 } },
    ],
    ['a low-score line is ignored', [line('血肢', 100, 100), line('火焰 35%', 300, 100, 0.3)], { 'Coda Hema': { elem: null, pct: null } }],
  ])('%s', (_, lines, expected) => {
    expect(read(lines)).toEqual(expected)
  })

  it('gives a weapon without a mark within six line heights no element, so it is not reported', () => {
    const found = read([line('血肢', 100, 100), line('火焰 35%', 300, 400)])
    expect(found['Coda Hema']).toEqual({ elem: null, pct: null })
  })

  it('finds Tenet weapons by their short name and counts the hits', () => {
    const result = readAdversaryShot([line('格里高利', 100, 100), line('火焰 60%', 300, 100)], TENET_WEAPONS)
    expect([result.hits, result.weapons]).toEqual([1, 5])
    expect(result.entries.get('Tenet Grigori')).toEqual({ elem: 'heat', pct: 60 })
  })
})

describe('per cent entries', () => {
  it.each([
    [35, 35],
    [35.4, 35],
    [99.5, 99],
    [150, 99],
    [0.4, null],
    [0.5, 1],
    [0, null],
    [-3, null],
    [Number.NaN, null],
    [null, null],
  ])('%s is stored as %s', (value, stored) => {
    expect(roundPct(value)).toBe(stored)
  })
})
