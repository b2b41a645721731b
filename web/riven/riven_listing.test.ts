import { describe, expect, it } from 'vitest'
import type { PageLine } from './page_lines'
import {
  listingDraft,
  listingProblem,
  listingTraits,
  RIVEN_POLARITIES,
  traitText,
  type ListingForm,
  type RivenTrait,
} from './riven_listing'
import { statByTag } from './riven_stats'
import { testWeapon } from './riven_test_support'

const trait = (tag: string, value: number | null, neg = false): RivenTrait => ({ tag, zh: statByTag(tag)?.zh ?? '', value, neg })
const sound: ListingForm = {
  weapon: testWeapon(),
  traits: [trait('WeaponCritChanceMod', 120.5), trait('WeaponFireIterationsMod', 80), trait('WeaponZoomFovMod', 30, true)],
  polarity: 'naramon',
  price: 150,
}

describe('the listing checks, in the dialog order', () => {
  it.each([
    ['sound', {}, null],
    ['a price that rounds to 1', { price: 0.6 }, null],
    ['no weapon', { weapon: null, polarity: '', price: null }, '词条不完整——先在卡面选好武器与至少 2 条正词条'],
    [
      'one positive',
      { traits: [trait('WeaponCritChanceMod', 1), trait('WeaponZoomFovMod', 1, true)], polarity: '' },
      '词条不完整——先在卡面选好武器与至少 2 条正词条',
    ],
    [
      'a value missing',
      { traits: [trait('WeaponCritChanceMod', 1), trait('WeaponFireIterationsMod', null)], polarity: '' },
      '词条数值缺失——回卡面给每条词条补上数值后再上架',
    ],
    ['no polarity', { polarity: '', price: null }, '请选择紫卡极性槽'],
    ['no price', { price: null }, '请填写一口价（白金）'],
    ['a price that rounds to 0', { price: 0.4 }, '请填写一口价（白金）'],
    ['a price that is no number', { price: Number.NaN }, '请填写一口价（白金）'],
  ])('%s', (_, change, problem) => {
    expect(listingProblem({ ...sound, ...change })).toBe(problem)
  })
})

describe('what the dialog sends', () => {
  it('takes the lines with a stat, names them for the class, rounds values and marks splice results', () => {
    const line = (tag: string | null, value: number | null, neg = false): PageLine => ({
      stat: tag ? statByTag(tag)! : null,
      value,
      neg,
      locked: false,
      q: '',
    })
    const lines = [
      line('WeaponFireRateMod', 60.456),
      line(null, 5),
      line('SplicedBlast', 90),
      line('WeaponMeleeRangeIncMod', Number.NaN, true),
    ]
    expect(listingTraits(lines, 'melee')).toEqual([
      { tag: 'WeaponFireRateMod', zh: '攻击速度', value: 60.46, neg: false },
      { tag: 'SplicedBlast', zh: '爆炸伤害', value: 90, neg: false, spliced: true },
      { tag: 'WeaponMeleeRangeIncMod', zh: '攻击范围', value: null, neg: true },
    ])
  })

  it.each([
    [3.7, 3],
    [null, 0],
    [-2, 0],
  ])('sends rank 8, a whole price and whole rolls %s as %i', (rolls, sent) => {
    expect(listingDraft({ ...sound, weapon: sound.weapon!, price: 149.6 }, rolls)).toEqual({
      weaponSlug: 'test_rifle',
      weaponFamily: 'Test Rifle',
      traits: sound.traits,
      polarity: 'naramon',
      rank: 8,
      maxRank: 8,
      rolls: sent,
      price: 150,
    })
  })

  it('offers the three polarities a listed riven carries', () => {
    expect(RIVEN_POLARITIES.map((polarity) => polarity.key)).toEqual(['madurai', 'vazarin', 'naramon'])
  })
})

describe('trait text', () => {
  it.each([
    [trait('WeaponCritChanceMod', 120.5), 'rifle', '+暴击几率 120.5%'],
    [{ ...trait('WeaponCritChanceMod', -12.5), neg: false }, 'rifle', '\u2212暴击几率 12.5%'],
    [trait('WeaponFireRateMod', 30, true), 'melee', '\u2212攻击速度 30%'],
    [trait('WeaponPunctureDepthMod', 2.7), 'rifle', '+穿透 2.7米'],
    [trait('WeaponMeleeComboInitialBonusMod', 20), 'melee', '+初始连击数 20'],
    [{ tag: 'Unknown', zh: '', value: 5, neg: false }, 'rifle', '+Unknown 5%'],
    [trait('WeaponCritChanceMod', null), 'rifle', '+暴击几率 —'],
  ] as const)('%j on %s', (entry, cls, text) => {
    expect(traitText(entry, cls)).toBe(text)
  })
})
