import { describe, expect, it } from 'vitest'
import { bountyChips, describeBountyTarget, encodeBountyTarget, normalizeFilters, parseBountyTarget } from './bounty_target'
import type { BountySyndicate } from './world_api'

const OSTRON: BountySyndicate = {
  id: 'ostron',
  名称: '希图斯',
  missions: [{ key: 'a:b', label: '捕获' }],
  challenges: [{ key: 'nodmg', label: '无伤', desc: '不受伤' }],
  allies: [{ key: 'konzu', label: '孔祖' }],
  steel: true,
  rewards: [],
}

describe('encodeBountyTarget', () => {
  it.each([
    ['Ostron', { m: 'a:b', s: true }, 'ostron:m=a b,s=1'],
    [' Solaris United! ', {}, 'solarisunited'],
    ['', { m: 'x' }, ''],
    ['ostron', { c: ' no , dmg ', a: 'konzu' }, 'ostron:c=no dmg,a=konzu'],
    ['ostron', { r: ['Lens', ' ', 'Mod|X'] }, 'ostron:r=Lens|Mod X'],
    ['ostron', { r: 'a|b', s: true }, 'ostron:r=a|b,s=1'],
  ])('%j with %j gives %j', (syndicate, dims, target) => {
    expect(encodeBountyTarget(syndicate, dims)).toBe(target)
  })

  it('keeps at most 40 characters of reward words, each word at most 24', () => {
    const words = ['x'.repeat(30), 'y'.repeat(10), 'z'.repeat(10)]
    expect(encodeBountyTarget('ostron', { r: words })).toBe(`ostron:r=${'x'.repeat(24)}|${'y'.repeat(10)}`)
  })

  it('drops reward words from the end when the target would pass 80 characters', () => {
    const id = 'a'.repeat(20)
    const dims = { m: 'm'.repeat(20), c: 'c'.repeat(20), r: ['r'.repeat(5), 's'.repeat(5), 't'.repeat(5)] }
    const target = encodeBountyTarget(id, dims)
    expect(target).toBe(`${id}:m=${'m'.repeat(20)},c=${'c'.repeat(20)},r=${'r'.repeat(5)}|${'s'.repeat(5)}`)
    expect(target).toHaveLength(80)
  })
})

describe('parseBountyTarget', () => {
  it.each([
    ['ostron', { syn: 'ostron', dims: {}, whole: true, ok: true }],
    ['ostron:', { syn: 'ostron', dims: {}, whole: true, ok: true }],
    ['ostron:m=a b,zz=1,s=TRUE,=x,c=', { syn: 'ostron', dims: { m: 'a b', s: true }, whole: false, ok: true }],
    ['ostron:s=0,r=a|b', { syn: 'ostron', dims: { r: 'a|b' }, whole: false, ok: true }],
    ['ost ron:m=a', { syn: '', dims: {}, whole: false, ok: false }],
  ])('%j', (text, parsed) => {
    expect(parseBountyTarget(text)).toEqual(parsed)
  })
})

describe('reading a target', () => {
  it.each([
    ['ostron', '整集团', ['整集团']],
    ['ost ron', 'ost ron', ['ost ron']],
    ['ostron:zz=1', 'ostron:zz=1', ['ostron:zz=1']],
    ['ostron:m=a:b,s=1', '钢铁之路 + 捕获', ['钢铁之路', '任务·捕获']],
    ['ostron:c=nodmg,a=孔祖,r=甲|乙', '无伤 + 盟友 孔祖 + 奖励含 甲、乙', ['条件·无伤', '盟友·孔祖', '奖励·甲、乙']],
    ['ostron:m=raw,r=甲|乙|丙', 'raw + 奖励含 甲 等3项', ['任务·raw', '奖励·甲、乙、丙']],
  ])('%j reads %j', (target, description, chips) => {
    expect(describeBountyTarget(target, [OSTRON])).toBe(description)
    expect(bountyChips(target, [OSTRON])).toEqual(chips)
  })
})

describe('the vocabulary', () => {
  it('drops syndicates without an id and vox, and makes missing lists empty', () => {
    const filters = normalizeFilters({ syndicates: [{ 名称: '无名' }, { id: 'vox' }, { id: 'hex', steel: 1 }] })
    expect(filters).toEqual([{ id: 'hex', steel: true, missions: [], challenges: [], allies: [], rewards: [] }])
  })
})
