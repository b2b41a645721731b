import { describe, expect, it } from 'vitest'
import { resolveRelicName, suggestRelics } from './resolve'

const names = ['古纪 A1', '古纪 A2', '古纪 A10', '古纪 B1', '中纪 A1', '中纪 Z3', '后纪 A1', '先锋 C1', '先锋 C2']

describe('resolveRelicName', () => {
  it.each([
    ['a1', '古纪', false, '古纪 A1'],
    ['A 1', '古纪', false, '古纪 A1'],
    ['Lith-A1', '古纪', false, '古纪 A1'],
    ['lith:a1', '古纪', false, '古纪 A1'],
    ['古纪 a 1', '古纪', false, '古纪 A1'],
    ['LITH_a10', '中纪', false, '古纪 A10'],
    ['neo z3', '古纪', false, '中纪 Z3'],
    ['omnia c2', '古纪', false, '先锋 C2'],
    ['古纪 b1', '古纪', false, '古纪 B1'],
    // Only one other era holds the code: that one, unless the era is strict.
    ['z3', '古纪', false, '中纪 Z3'],
    ['z3', '古纪', true, null],
    ['中纪 A1', '古纪', true, null],
    ['lith a1', '中纪', true, null],
    // Two other eras hold the code: no guess.
    ['a1', '前纪', false, null],
    ['lith a99', '古纪', false, null],
    ['', '古纪', false, null],
    ['  ', '古纪', false, null],
  ] as const)('%s in %s (strict %s) -> %s', (input, era, strict, expected) => {
    expect(resolveRelicName(names, input, era, strict)).toBe(expected)
  })
})

describe('suggestRelics', () => {
  it.each([
    ['a', '古纪', {}, ['古纪 A1', '古纪 A2', '古纪 A10']],
    ['lith a', '中纪', {}, ['古纪 A1', '古纪 A2', '古纪 A10']],
    ['Omnia', '古纪', {}, ['先锋 C1', '先锋 C2']],
    ['a1', '中纪', { allEras: true }, ['中纪 A1', '古纪 A1', '后纪 A1']],
    ['a1', '古纪', { allEras: true, limit: 2 }, ['古纪 A1', '中纪 A1']],
    ['', '古纪', { limit: 3 }, ['古纪 A1', '古纪 A2', '古纪 A10']],
  ] as const)('%s in %s %o', (input, era, options, expected) => {
    expect(suggestRelics(names, input, era, options)).toEqual(expected)
  })
})
