import { describe, expect, it } from 'vitest'
import { metaNotes, shapeFacts } from './grade_notes'
import type { PageLine } from './page_lines'
import { statByTag } from './riven_stats'
import type { RivenMetaEntry } from './riven_weapons'

const line = (tag: string, neg = false): PageLine => ({ stat: statByTag(tag)!, value: 1, neg, locked: false, q: '' })
const meta: RivenMetaEntry = {
  pos: ['WeaponCritChanceMod', 'WeaponFireIterationsMod'],
  posOpt: ['WeaponToxinDamageMod'],
  neg: ['WeaponZoomFovMod', 'WeaponImpactDamageMod'],
  raw: 'MS CC/TOX | ZOOM/IMP',
  synced: '2025-01-02T00:00:00Z',
}

describe('the shape facts', () => {
  it.each([
    ['2p1n', ['2正1负', '×1.2375', '×-0.495', '90% ~ 110%']],
    ['3p0n', ['3正0负', '×0.75', '90% ~ 110%']],
    [null, []],
  ] as const)('%s', (key, values) => {
    expect(shapeFacts(key).map((fact) => fact.value)).toEqual(values)
  })
})

describe('the meta notes', () => {
  it.each([
    [
      'hits and a safe negative',
      [line('WeaponCritChanceMod'), line('WeaponToxinDamageMod'), line('WeaponZoomFovMod', true)],
      ['社区构筑命中 2 条热门正词条：暴击几率、毒素伤害', '负词条『变焦』——社区公认安全负位'],
    ],
    [
      'no hit and an unwanted negative',
      [line('WeaponReloadSpeedMod'), line('WeaponClipMaxMod'), line('WeaponCritDamageMod', true)],
      ['所选正词条均非 Boltor 社区热门词条（推荐：暴击几率、多重射击）', '负词条『暴击伤害』不在社区推荐负位（推荐：变焦、冲击伤害）'],
    ],
  ])('%s', (_, lines, notes) => {
    expect(metaNotes(lines, meta, 'Boltor', 'rifle')).toEqual(notes)
  })

  it('says nothing without meta', () => {
    expect(metaNotes([line('WeaponCritChanceMod')], null, 'Boltor', 'rifle')).toEqual([])
  })
})
