import { describe, expect, it } from 'vitest'
import type { BuildSlot } from './build_slot'
import { catalogMod } from './catalog_fixture'
import { capacity, defaultPolarity, formaCount, modDrain, placeMod, rankedDrain, sumDrain, withDrain } from './drain'
import { buildSlotLayout } from './layout'
import { nextPolarity, SLOT_POLARITY_CYCLE } from './polarities'

describe('modDrain', () => {
  it.each([
    // An aura of drain -2 at rank 5: the ranked value is -7.
    [-7, 'madurai', 'madurai', true, -14],
    [-7, 'vazarin', 'madurai', true, -5],
    [-7, '', 'madurai', true, -7],
    [-7, 'madurai', '', true, -7],
    [-5, 'naramon', 'madurai', true, -4],
    // A mod of drain 10 at rank 5.
    [15, 'madurai', 'madurai', false, 8],
    [15, 'vazarin', 'madurai', false, 19],
    [15, '', 'madurai', false, 15],
    [15, 'madurai', '', false, 15],
    [16, 'zenurik', 'zenurik', false, 8],
  ])('%i in a %s cell for a %s mod (bonus %s) -> %i', (value, cell, mod, bonus, expected) => {
    expect(modDrain(value, cell, mod, bonus)).toBe(expected)
  })

  it.each([
    [10, 5, 15],
    [-12, 5, 0],
    [4, 0, 4],
  ])('rankedDrain(%i, %i) = %i', (drain, rank, ranked) => {
    expect(rankedDrain(drain, rank)).toBe(ranked)
  })
})

describe('withDrain', () => {
  const mod = (key: string, polarity: string, drain: number, rank: number, modPolarity = 'madurai'): BuildSlot => ({
    key,
    polarity,
    name_en: 'Some Mod',
    drain,
    rank,
    mod_polarity: modPolarity,
  })

  it.each([
    [mod('aura', 'madurai', -2, 5), -14],
    [mod('aura', 'vazarin', -2, 5), -5],
    [mod('aura', '', -2, 5), -7],
    [mod('stance', 'madurai', -2, 3), -10],
    [mod('mod0', 'madurai', 10, 5), 8],
    [mod('mod0', 'vazarin', 10, 5), 19],
    [mod('exilus', '', 10, 5), 15],
    [mod('mod3', 'madurai', -12, 5), 0],
    [{ key: 'mod1', polarity: '', name_en: 'No figures' }, 0],
  ])('%j -> %i', (slot, drain) => {
    expect(withDrain(slot).drain_eff).toBe(drain)
  })

  it('skips a cell without an English name', () => {
    const cell: BuildSlot = { key: 'mod0', polarity: 'madurai', name_zh: '只有中文', drain: 10, rank: 5 }
    expect(withDrain(cell)).toBe(cell)
  })
})

describe('placeMod with the real catalogue', () => {
  it.each([
    // Steel Charge: base drain -4, five ranks, madurai.
    ['Steel Charge', '', { key: 'aura', polarity: 'madurai' }, {}, 5, -18],
    ['Steel Charge', '', { key: 'aura', polarity: '' }, { aura: 'naramon' }, 5, -7],
    // Intensify: 6 + 5, madurai.
    ['Intensify', 'Warframe/AvatarAbilityStrengthMod', { key: 'mod0', polarity: '' }, { mod: ['madurai'] }, 5, 6],
    ['Intensify', 'Warframe/AvatarAbilityStrengthMod', { key: 'mod2', polarity: 'vazarin' }, { mod: ['madurai'] }, 5, 14],
    ['Intensify', 'Warframe/AvatarAbilityStrengthMod', { key: 'mod1', polarity: '' }, { mod: ['madurai'] }, 5, 11],
    // Primed Flow: 4 + 10, naramon.
    ['Primed Flow', '', { key: 'mod4', polarity: 'naramon' }, {}, 10, 7],
  ])('%s %s in %j with defaults %j: rank %i, drain %i', (name, path, cell, defaults, rank, drain) => {
    const placed = placeMod(catalogMod(name, path), cell, defaults)
    expect(placed.rank).toBe(rank)
    expect(placed.rank_max).toBe(rank)
    expect(placed.drain_eff).toBe(drain)
  })

  it('carries the mod data the build stores', () => {
    const placed = placeMod(catalogMod('Vitality', 'Warframe/AvatarHealthMaxMod'), { key: 'mod0', polarity: 'vazarin' })
    expect(placed).toMatchObject({
      key: 'mod0',
      polarity: 'vazarin',
      item_unique: '/Lotus/Upgrades/Mods/Warframe/AvatarHealthMaxMod',
      name_en: 'Vitality',
      mod_polarity: 'vazarin',
      rarity: 'COMMON',
      drain: 2,
      is_utility: false,
    })
    expect(placed.name_zh).not.toBe('')
    expect(placed.stats?.[10]).toEqual(['+100% Health'])
  })
})

describe('capacity', () => {
  const layout = buildSlotLayout('warframe')
  const drains = (...values: number[]): BuildSlot[] =>
    values.map((value, index) => ({ key: `mod${index}`, polarity: '', drain_eff: value }))

  it.each([
    [drains(10, 20), 30, 60, '', 50],
    [drains(30, 21), 51, 60, 'warn', 85],
    [drains(30, 20), 50, 60, '', (50 / 60) * 100],
    [drains(40, 20), 60, 60, 'warn', 100],
    [drains(40, 21), 61, 60, 'over', 100],
    // An aura's gain counts once: it lowers the used figure and leaves the total alone.
    [drains(-14, 40, 30), 56, 60, 'warn', (56 / 60) * 100],
    [drains(-14, 40, 40), 66, 60, 'over', 100],
    [drains(-14), -14, 60, '', 0],
    [[], 0, 60, '', 0],
  ])('%j -> %i / %i %s, fill %d', (slots, used, total, state, fill) => {
    expect(capacity(slots, layout)).toEqual({ used, total, state, fill })
  })

  it('counts non-numbers as nothing', () => {
    const slots = [
      { key: 'mod0', polarity: '', drain_eff: 7 },
      { key: 'mod1', polarity: '' },
      { key: 'mod2', polarity: '', drain_eff: Number.NaN },
    ]
    expect(sumDrain(slots)).toBe(7)
  })

  it('fits a mech in 80', () => {
    expect(capacity(drains(70), buildSlotLayout('mech'))).toMatchObject({ total: 80, state: 'warn' })
  })
})

describe('forma count', () => {
  const defaults = { aura: 'madurai', exilus: '', mod: ['vazarin', '', 'umbra'] }
  it.each([
    [
      [
        { key: 'aura', polarity: 'madurai' },
        { key: 'mod0', polarity: 'vazarin' },
      ],
      0,
    ],
    [
      [
        { key: 'aura', polarity: 'naramon' },
        { key: 'mod0', polarity: 'vazarin' },
      ],
      1,
    ],
    [
      [
        { key: 'mod1', polarity: 'zenurik' },
        { key: 'mod2', polarity: '' },
      ],
      2,
    ],
    [
      [
        { key: 'mod7', polarity: 'madurai' },
        { key: 'exilus', polarity: '' },
        { key: 'stance', polarity: 'penjaga' },
      ],
      2,
    ],
  ])('%j -> %i', (slots, forma) => {
    expect(formaCount(slots, defaults)).toBe(forma)
  })

  it.each([
    ['aura', 'madurai'],
    ['mod0', 'vazarin'],
    ['mod2', 'umbra'],
    ['mod9', ''],
    ['stance', ''],
    ['arcane0', ''],
  ])('the default polarity of %s is %j', (key, polarity) => {
    expect(defaultPolarity(defaults, key)).toBe(polarity)
  })

  it('counts every polarised cell of an object without defaults', () => {
    expect(
      formaCount(
        [
          { key: 'mod0', polarity: 'madurai' },
          { key: 'mod1', polarity: '' },
        ],
        undefined,
      ),
    ).toBe(1)
  })
})

describe('polarity cycle', () => {
  it.each([
    ['', 'madurai'],
    ['madurai', 'vazarin'],
    ['vazarin', 'naramon'],
    ['naramon', 'zenurik'],
    ['zenurik', 'unairu'],
    ['unairu', 'penjaga'],
    ['penjaga', ''],
    ['umbra', ''],
  ])('%j -> %j', (from, to) => {
    expect(nextPolarity(from)).toBe(to)
  })

  it('never reaches umbra', () => {
    expect(SLOT_POLARITY_CYCLE).not.toContain('umbra')
  })
})
