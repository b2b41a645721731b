import { describe, expect, it } from 'vitest'
import { formatChance, formatPlat, formatRatio } from './format'

describe('formatPlat', () => {
  it.each([
    [12, '12p'],
    [12.5, '12.5p'],
    [3.456, '3.46p'],
    [7.1, '7.1p'],
    [0.004, '0p'],
    [0, '0p'],
    [-3, '0p'],
    ['12', '0p'],
    [Number.NaN, '0p'],
    [Number.POSITIVE_INFINITY, '0p'],
  ])('%s -> %s', (n, text) => {
    expect(formatPlat(n)).toBe(text)
  })
})

describe('formatChance and formatRatio', () => {
  it.each([
    [0.0253, '2.53%'],
    [0.02, '2.00%'],
    [0.1, '10.0%'],
    [0.2533, '25.3%'],
  ])('%s -> %s', (p, text) => {
    expect(formatChance(p)).toBe(text)
  })

  it.each([
    [1.5, '1.50 / 1白金'],
    [0, '—'],
  ])('%s -> %s', (r, text) => {
    expect(formatRatio(r)).toBe(text)
  })
})
