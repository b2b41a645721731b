import { describe, expect, it } from 'vitest'
import { customDays, isPresetRange, seriesSum, trendShape } from './overview_rules'

describe('a custom range', () => {
  it.each([
    ['7', 7],
    ['500', 365],
    ['2.7', 2],
    [' 30 ', 30],
    ['1', 1],
    ['0', null],
    ['0.5', null],
    ['-3', null],
    ['abc', null],
    ['', null],
  ])('%s days', (text, days) => {
    expect(customDays(text)).toBe(days)
  })

  it.each([
    ['7', true],
    ['all', true],
    ['21', false],
  ])('%s is a preset: %s', (days, preset) => {
    expect(isPresetRange(days)).toBe(preset)
  })
})

describe('the trend chart', () => {
  it('puts a single day at x = 8 with a finite path', () => {
    const shape = trendShape([3])
    expect(shape.dot).toEqual({ x: 8, y: 8 })
    expect(shape.line).toBe('M8,8')
    expect(shape.area).toBe('M8,8 L8,88 L8,88 Z')
    expect(shape.area).not.toContain('NaN')
  })

  it('spreads the days from 8 to 312 and scales to the largest, curving between them', () => {
    const shape = trendShape([0, 2, 4])
    expect(shape.line).toBe('M8,88 C84,88 84,48 160,48 C236,48 236,8 312,8')
    expect(shape.area).toBe('M8,88 C84,88 84,48 160,48 C236,48 236,8 312,8 L312,88 L8,88 Z')
    expect(shape.dot).toEqual({ x: 312, y: 8 })
  })

  it('keeps an all-zero series on the base line', () => {
    expect(trendShape([0, 0]).line).toBe('M8,88 C160,88 160,88 312,88')
  })

  it('draws nothing for no days', () => {
    expect(trendShape([])).toEqual({ line: '', area: '', dot: null })
  })

  it('sums the counts', () => {
    expect(seriesSum([{ n: 2 }, { n: 5 }])).toBe(7)
    expect(seriesSum(undefined)).toBe(0)
  })
})
