import { describe, expect, it } from 'vitest'
import { clockDays, clockHms, clockMs, eraColor, eraOrder, fmtMonthDayTime, fmtZhNumber, formatEta, parseTime } from './hub_time'

describe('formatEta', () => {
  it.each([
    [0.4, '已结束'],
    [0, '已结束'],
    [-5, '已结束'],
    [86400 + 3600 + 61, '1天1小时'],
    [3700, '1小时1分'],
    [125, '2分5秒'],
    [60, '1分'],
    [59.6, '1分'],
    [86400 * 3 + 59, '3天'],
    [7200 + 5, '2小时'],
  ])('%s s reads %s', (seconds, text) => {
    expect(formatEta(seconds)).toBe(text)
  })
})

describe('countdown clocks', () => {
  it.each([
    [null, '—', '—', '—'],
    [0, '轮换中…', '轮换中…', '轮换中…'],
    [3725, '1:02:05', '62:05', '0天 01:02:05'],
    [90061, '25:01:01', '1501:01', '1天 01:01:01'],
  ])('%s s', (seconds, hms, ms, days) => {
    expect([clockHms(seconds), clockMs(seconds), clockDays(seconds)]).toEqual([hms, ms, days])
  })
})

describe('tiers', () => {
  it.each([
    ['古纪', 1, 'var(--era-lith)'],
    ['全能', 6, 'var(--era-vanguard)'],
    ['风暴', 7, 'var(--holo)'],
    ['钢铁', 8, 'var(--muted)'],
    ['未知', 99, 'var(--muted)'],
  ])('%s orders %i in %s', (tier, order, color) => {
    expect([eraOrder(tier), eraColor(tier)]).toEqual([order, color])
  })
})

describe('time texts', () => {
  it.each([
    ['', 0],
    ['not a time', 0],
    [null, 0],
    ['2026-12-17T12:00:00.000Z', Date.UTC(2026, 11, 17, 12)],
  ])('parseTime(%j) is %i', (text, time) => {
    expect(parseTime(text)).toBe(time)
  })

  it('writes an invalid time and a missing number as a dash', () => {
    expect(fmtMonthDayTime('')).toBe('—')
    expect(fmtMonthDayTime('x')).toBe('—')
    expect(fmtZhNumber(null)).toBe('—')
    expect(fmtZhNumber(undefined)).toBe('—')
    expect(fmtZhNumber(12345)).toBe('12,345')
  })
})
