import { describe, expect, it } from 'vitest'
import type { BuildSlot } from './build_slot'
import { catalogMod } from './catalog_fixture'
import { placeMod } from './drain'
import { sumModStats } from './mod_stats'

const lines = (...texts: string[]): BuildSlot => ({ key: 'mod0', polarity: '', rank: 0, stats: [texts] })

describe('sumModStats', () => {
  it.each([
    ['+20% Ability Strength', { strength: { pct: 20, flat: 0 } }],
    ['+20% Ability Strength on Kill', {}],
    ['Ability Strength: +20%', {}],
    ['20% Ability Strength', {}],
    ['-27.5% Power Duration', { duration: { pct: -27.5, flat: 0 } }],
    ['+45% ability range', { range: { pct: 45, flat: 0 } }],
    ['+30% Power Efficiency', { efficiency: { pct: 30, flat: 0 } }],
    ['+15% Sprint Speed', { sprint: { pct: 15, flat: 0 } }],
    ['+30 Shield Capacity', { shield: { pct: 0, flat: 30 } }],
    ['+40% Armour', { armor: { pct: 40, flat: 0 } }],
    ['+10 Energy', { energy: { pct: 0, flat: 10 } }],
    ['+34% Power Max', { energy: { pct: 34, flat: 0 } }],
    ['-25 Health', { health: { pct: 0, flat: -25 } }],
    ['+10% Health while Airborne', {}],
    ['+10% Armor when Damaged', {}],
    ['+10% Chance to gain Energy', {}],
    ['+2 Energy per second', {}],
    ['+2 Energy per  Second', {}],
    ['+5% Damage', {}],
    ['+1% <DT_SENTIENT>Tau Resistance', {}],
    ['', {}],
    // Rates of a stat and bonuses to one ability leave the frame's figures alone.
    ['+100% Shield Recharge', {}],
    ['-55% Shield Recharge Delay', {}],
    ['+1 Health Regen/s', {}],
    ['+90% Ability Strength for your 4th Ability', {}],
    // Strength sorts before the energy its text also names.
    ['+10% Ability Strength to Energy', { strength: { pct: 10, flat: 0 } }],
  ])('%j -> %j', (line, sums) => {
    expect(sumModStats([lines(line)])).toEqual(sums)
  })

  it.each([['+10% Ability Strength\n-5% Ability Duration'], ['+10% Ability Strength\\n-5% Ability Duration']])(
    'splits %j at its line breaks',
    (entry) => {
      expect(sumModStats([lines(entry)])).toEqual({ strength: { pct: 10, flat: 0 }, duration: { pct: -5, flat: 0 } })
    },
  )

  it('treats the lines under a heading such as "On Low Health:" as conditional', () => {
    expect(sumModStats([lines('+5% Ability Range\nOn Low Health:\n+30% Ability Strength')])).toEqual({ range: { pct: 5, flat: 0 } })
  })

  it.each([
    [0, 3],
    [2, 9],
    [7, 9],
    [-1, 3],
    ['2', 3],
  ])('reads rank %j from the clamped stats index (%i %%)', (rank, pct) => {
    const slot = { key: 'mod0', polarity: '', rank, stats: [['+3% Health'], ['+6% Health'], ['+9% Health']] } as BuildSlot
    expect(sumModStats([slot])).toEqual({ health: { pct, flat: 0 } })
  })

  it('adds up several mods and ignores slots without stats', () => {
    const slots: BuildSlot[] = [
      lines('+30% Ability Strength', '+10 Energy'),
      lines('+25% Ability Strength', '-30 Energy', '+5% Energy'),
      { key: 'shard0', polarity: '', shard_color: 'crimson' },
      { key: 'mod2', polarity: '', stats: [] },
    ]
    expect(sumModStats(slots)).toEqual({ strength: { pct: 55, flat: 0 }, energy: { pct: 5, flat: -20 } })
  })

  it.each([
    ['Intensify', 'Warframe/AvatarAbilityStrengthMod', { strength: { pct: 30, flat: 0 } }],
    ['Transient Fortitude', '', { strength: { pct: 55, flat: 0 }, duration: { pct: -27.5, flat: 0 } }],
    ['Umbral Vitality', '', { health: { pct: 100, flat: 0 } }],
    ['Primed Vigor', '', { shield: { pct: 75, flat: 0 }, health: { pct: 75, flat: 0 } }],
    ['Fortitude', '', {}],
    ['Final Act', '', {}],
    ['Steel Charge', '', {}],
  ])('reads the real catalogue lines of %s at its highest rank', (name, path, sums) => {
    expect(sumModStats([placeMod(catalogMod(name, path), { key: 'mod0', polarity: '' })])).toEqual(sums)
  })
})
