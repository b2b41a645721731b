import { describe, expect, it } from 'vitest'
import { lineBand } from './line_band'
import { statByTag } from './riven_stats'

const stat = (tag: string) => statByTag(tag)!

describe('a line in its roll band', () => {
  it.each([
    [
      'a positive inside',
      stat('WeaponCritChanceMod'),
      false,
      { expected: 100, rollPct: 90.9, bandPct: 50 },
      { marker: 50, text: '带内 50%', tooltip: '区间 90 ~ 110 · 带内位置 50% · 距顶 roll 90.9%' },
    ],
    [
      'a positive above',
      stat('WeaponCritChanceMod'),
      false,
      { expected: 100, rollPct: 104.5, bandPct: 120.4 },
      { marker: 100, text: '带内 100% · 越界', tooltip: '区间 90 ~ 110 · 带内位置 120% · 距顶 roll 104.5%' },
    ],
    [
      'a harmless negative',
      stat('WeaponZoomFovMod'),
      true,
      { expected: 30, rollPct: 90, bandPct: -3, note: '免费负——强度不影响价值' },
      {
        marker: 0,
        text: '免费负 · 越界 · 免费负——强度不影响价值',
        tooltip: '区间 \u221233 ~ \u221227 · 诅咒强度越高词条越伤（免费负除外）',
      },
    ],
    [
      'a severe negative',
      stat('WeaponCritDamageMod'),
      true,
      { expected: 60, rollPct: 95, bandPct: 70 },
      { marker: 70, text: '诅咒 70%', tooltip: '区间 \u221266 ~ \u221254 · 诅咒强度越高词条越伤（免费负除外）' },
    ],
  ])('%s', (_, lineStat, neg, graded, band) => {
    expect(lineBand({ stat: lineStat, neg }, graded)).toEqual(band)
  })

  it.each([
    ['only a note', { expected: null, rollPct: null, bandPct: null, note: '该词条不适用于此武器类' }, { note: '该词条不适用于此武器类' }],
    ['nothing', { expected: 100, rollPct: null, bandPct: null }, null],
  ])('a line with %s', (_, graded, band) => {
    expect(lineBand({ stat: stat('WeaponCritChanceMod'), neg: false }, graded)).toEqual(band)
  })
})
