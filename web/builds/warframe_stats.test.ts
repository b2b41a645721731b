import { describe, expect, it } from 'vitest'
import type { BuildSlot } from './build_slot'
import { catalogMod } from './catalog_fixture'
import { placeMod } from './drain'
import { abilityCost, abilityDrainPerSec, abilityPercents, warframeStats } from './warframe_stats'

const base = { health: 300, shield: 300, armor: 225, power: 100, sprintSpeed: 1 }
const lines = (...texts: string[]): BuildSlot => ({ key: 'mod0', polarity: '', rank: 0, stats: [texts] })
const texts = (slots: BuildSlot[]) => Object.fromEntries(warframeStats(base, slots).map((line) => [line.key, line.text]))

describe('warframeStats', () => {
  it('lists the stats in order with their labels, from the base alone', () => {
    expect(warframeStats(base, [])).toEqual([
      { key: 'sprint', label: '冲刺速度', text: '1.0' },
      { key: 'shield', label: '护盾', text: '300' },
      { key: 'health', label: '生命值', text: '300' },
      { key: 'energy', label: '能量', text: '150' },
      { key: 'strength', label: '强度', text: '100%' },
      { key: 'duration', label: '持续时间', text: '100%' },
      { key: 'efficiency', label: '效率', text: '100%', warn: false },
      { key: 'range', label: '范围', text: '100%' },
      { key: 'ehp', label: '有效生命值', text: '825' },
      { key: 'dr', label: '伤害减免', text: '42.9%' },
      { key: 'armor', label: '护甲', text: '225' },
    ])
  })

  it.each([
    [['+100% Health'], { health: '600', ehp: '1,350' }],
    [['+100% Health', '+100 Health'], { health: '700', ehp: '1,525' }],
    [['+50% Shield Capacity', '-30 Shield Capacity'], { shield: '420' }],
    [['+100% Armor'], { armor: '450', dr: '60.0%', ehp: '1,050' }],
    [['+800% Armor', '+300% Health', '+100 Health'], { armor: '2025', ehp: '10,375' }],
    [['-100% Armor'], { armor: '0', dr: '0.0%', ehp: '600' }],
    [['+185% Energy Max'], { energy: '428' }],
    [['+10 Energy'], { energy: '160' }],
    [['+30% Sprint Speed', '+15% Sprint Speed'], { sprint: '1.4' }],
    [['+30% Ability Strength', '+2.5 Ability Strength'], { strength: '133%' }],
    [['-27.5% Ability Duration'], { duration: '73%' }],
    [['+82.5% Ability Range'], { range: '183%' }],
  ])('%j -> %j', (modLines, expected) => {
    expect(texts([lines(...modLines)])).toMatchObject(expected)
  })

  it.each([
    [['+55% Ability Efficiency'], '155%', false],
    [['+75% Ability Efficiency'], '175%', false],
    [['+80% Ability Efficiency'], '175%', true],
    [['+55% Ability Efficiency', '+30% Ability Efficiency'], '175%', true],
    [['-60% Ability Efficiency'], '40%', false],
  ])('efficiency %j shows %s, warning %s', (modLines, text, warn) => {
    const line = warframeStats(base, [lines(...modLines)]).find((stat) => stat.key === 'efficiency')
    expect(line).toEqual({ key: 'efficiency', label: '效率', text, warn })
  })

  it('gives nothing without object stats', () => {
    expect(warframeStats(undefined, [lines('+100% Health')])).toEqual([])
    expect(warframeStats(null, [])).toEqual([])
  })

  it('applies real catalogue mods at their highest ranks', () => {
    const slots = ['Primed Flow', 'Umbral Vitality', 'Streamline'].map((name, index) =>
      placeMod(catalogMod(name, name === 'Streamline' ? 'Warframe/AvatarAbilityEfficiencyMod' : ''), { key: `mod${index}`, polarity: '' }),
    )
    expect(texts(slots)).toMatchObject({ energy: '428', health: '600', efficiency: '130%' })
  })
})

describe('ability cost and drain', () => {
  it.each([
    [50, 100, 50],
    [50, 180, 12.5],
    [50, 175, 12.5],
    [25, 130, 17.5],
    [75, 145, 41.3],
    [50, 45, 77.5],
  ])('cost %d at %d%% efficiency -> %d', (cost, efficiency, result) => {
    expect(abilityCost(cost, efficiency)).toBe(result)
  })

  it.each([
    [5, 100, 100, 5],
    [5, 175, 100, 1.25],
    [5, 100, 200, 2.5],
    [5, 100, 10, 40],
    [5, 100, 0, 40],
    [3, 130, 155, 1.35],
  ])('drain %d at %d%% efficiency and %d%% duration -> %d per second', (drain, efficiency, duration, result) => {
    expect(abilityDrainPerSec(drain, efficiency, duration)).toBe(result)
  })

  it('takes efficiency and duration from the build without capping them', () => {
    const percents = abilityPercents([lines('+80% Ability Efficiency', '-60% Ability Duration', '+5 Ability Duration')])
    expect(percents).toEqual({ efficiency: 180, duration: 45 })
    expect(abilityCost(50, percents.efficiency)).toBe(12.5)
  })
})
