// The endo a build's mods cost to reach their ranks.
import { asNumber, type BuildSlot } from './build_slot'

export const ENDO_RARITY_BASE: Readonly<Record<string, number>> = {
  COMMON: 10,
  UNCOMMON: 20,
  RARE: 30,
  LEGENDARY: 40,
  RIVEN: 100,
  PECULIAR: 30,
  AMALGAM: 30,
}

const DEFAULT_BASE = 20
const MAX_RANK = 12

const rarityBase = (rarity: string | undefined) => ENDO_RARITY_BASE[(rarity ?? '').toUpperCase()] ?? DEFAULT_BASE

/** Shards and arcanes are not fused with endo, so only the mod cells count. */
export function endoCost(slots: readonly BuildSlot[]): number {
  return slots
    .filter((slot) => slot.item_unique && !slot.key.startsWith('shard') && !slot.key.startsWith('arcane'))
    .reduce((sum, slot) => {
      const rank = Math.min(MAX_RANK, Math.max(0, asNumber(slot.rank)))
      return sum + rarityBase(slot.rarity) * (2 ** rank - 1)
    }, 0)
}
