// Mod drain per cell, the capacity it uses, and the forma a build's polarities cost.
import { asNumber, type BuildSlot } from './build_slot'
import type { ModCatalogEntry } from './catalog_entry'
import type { SlotLayout } from './layout'

/** An object's own cell polarities: the special cells by key, the mod cells by index. */
export interface DefaultPolarities {
  aura?: string
  stance?: string
  exilus?: string
  mod?: string[]
}

const BONUS_CELLS = new Set(['aura', 'stance'])

const isBonusCell = (key: string) => BONUS_CELLS.has(key)

export function rankedDrain(drain: number, rank: number): number {
  return Math.max(0, drain + rank)
}

/** A bonus cell (aura, stance) always gives capacity, so its result is zero or negative. */
export function modDrain(drain: number, cellPolarity: string, modPolarity: string, isBonus = false): number {
  const bothSet = Boolean(cellPolarity) && Boolean(modPolarity)
  const matching = bothSet && cellPolarity === modPolarity
  if (isBonus) {
    const magnitude = Math.abs(drain)
    if (matching) return -Math.ceil(magnitude * 2)
    // Integer form of floor(m × 0.8): the float product can land a hair under a whole number.
    if (bothSet) return -Math.floor((magnitude * 4) / 5)
    return -magnitude
  }
  if (matching) return Math.ceil(drain / 2)
  if (bothSet) return Math.ceil(drain * 1.25)
  return drain
}

/** The cell with its drain after rank and polarity; a cell without a mod stays as it is. */
export function withDrain(slot: BuildSlot): BuildSlot {
  if (!slot.name_en) return slot
  const drain = asNumber(slot.drain)
  const rank = asNumber(slot.rank)
  const bonus = isBonusCell(slot.key)
  const ranked = bonus ? drain - rank : rankedDrain(drain, rank)
  return { ...slot, drain_eff: modDrain(ranked, slot.polarity, slot.mod_polarity ?? '', bonus) }
}

export function defaultPolarity(defaults: DefaultPolarities | undefined, key: string): string {
  if (key === 'aura' || key === 'stance' || key === 'exilus') return defaults?.[key] ?? ''
  const modIndex = /^mod(\d+)$/.exec(key)
  return modIndex ? (defaults?.mod?.[Number(modIndex[1])] ?? '') : ''
}

/** A catalogue mod put into a cell: at its highest rank, in the cell's polarity (else the object's). */
export function placeMod(mod: ModCatalogEntry, cell: BuildSlot, defaults?: DefaultPolarities): BuildSlot {
  return withDrain({
    key: cell.key,
    polarity: cell.polarity || defaultPolarity(defaults, cell.key),
    item_unique: mod.unique_name,
    name_en: mod.name_en,
    name_zh: mod.name_zh,
    mod_polarity: mod.polarity,
    rarity: mod.rarity,
    rank: mod.rank_max,
    rank_max: mod.rank_max,
    icon: mod.icon ?? '',
    drain: mod.drain,
    stats: mod.stats,
    is_utility: mod.is_utility,
  })
}

export function sumDrain(slots: readonly BuildSlot[]): number {
  return slots.reduce((sum, slot) => sum + asNumber(slot.drain_eff), 0)
}

export interface Capacity {
  used: number
  total: number
  state: 'over' | 'warn' | ''
  fill: number
}

/**
 * Used and total capacity of a build. A bonus cell's gain is counted once: its negative drain
 * lowers the used figure, and the total stays the layout's capacity.
 */
export function capacity(slots: readonly BuildSlot[], layout: SlotLayout): Capacity {
  const used = sumDrain(slots)
  const total = layout.capacity
  const state = used > total ? 'over' : used / total >= 0.85 ? 'warn' : ''
  return { used, total, state, fill: Math.min(100, Math.max(0, (used / total) * 100)) }
}

/** The cells whose polarity differs from the object's own; a missing default counts as none. */
export function formaCount(slots: readonly BuildSlot[], defaults: DefaultPolarities | undefined): number {
  return slots.filter((slot) => (slot.polarity ?? '') !== defaultPolarity(defaults, slot.key)).length
}
