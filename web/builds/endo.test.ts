import { describe, expect, it } from 'vitest'
import type { BuildSlot } from './build_slot'
import { endoCost } from './endo'

const slot = (key: string, rarity: string | undefined, rank: unknown, unique = '/Lotus/Upgrades/Mods/Some/Mod'): BuildSlot =>
  ({ key, polarity: '', item_unique: unique, rarity, rank }) as BuildSlot

describe('endoCost', () => {
  it.each([
    [[slot('mod0', 'LEGENDARY', 10)], 40920],
    [[slot('mod0', 'COMMON', 5)], 310],
    [[slot('mod0', 'rare', 3)], 210],
    [[slot('aura', 'UNCOMMON', 5)], 620],
    [[slot('mod0', 'RIVEN', 8)], 25500],
    [[slot('mod0', 'PECULIAR', 1), slot('mod1', 'AMALGAM', 1)], 60],
    [[slot('mod0', 'SOMETHING', 2)], 60],
    [[slot('mod0', undefined, 2)], 60],
    [[slot('mod0', 'COMMON', 15)], 10 * 4095],
    [[slot('mod0', 'COMMON', -3)], 0],
    [[slot('mod0', 'COMMON', '5')], 0],
    [[slot('mod0', 'LEGENDARY', 10, '')], 0],
    [[slot('shard0', 'LEGENDARY', 10), slot('arcane0', 'LEGENDARY', 5)], 0],
    [[slot('mod0', 'LEGENDARY', 10), slot('mod1', 'COMMON', 5), slot('arcane1', 'RARE', 5)], 40920 + 310],
  ])('%j -> %i', (slots, endo) => {
    expect(endoCost(slots)).toBe(endo)
  })
})
