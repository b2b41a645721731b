// The editor's cells: the starting cells of an object, placing and removing mods, polarity
// steps, the picker's block reasons and the save body.
import { isFilled, type BuildSlot } from './build_slot'
import type { ModCatalogEntry } from './catalog_entry'
import { defaultPolarity, placeMod, withDrain, type DefaultPolarities } from './drain'
import type { SlotDef, SlotLayout } from './layout'
import { isSameMod } from './mod_identity'
import { nextPolarity } from './polarities'

/** Every layout cell, empty, in the object's own polarity. */
export function freshCells(layout: SlotLayout, defaults: DefaultPolarities | undefined): BuildSlot[] {
  return layout.cells.map((cell) => ({ key: cell.key, polarity: defaultPolarity(defaults, cell.key) }))
}

/** The cell emptied, back in the object's own polarity (a custom polarity is lost). */
export function emptiedCell(key: string, defaults: DefaultPolarities | undefined): BuildSlot {
  return { key, polarity: defaultPolarity(defaults, key) }
}

/** The cell with the next polarity of the cycle and its drain recomputed. */
export function cycledCell(cell: BuildSlot): BuildSlot {
  return withDrain({ ...cell, polarity: nextPolarity(cell.polarity ?? '') })
}

export function rankedCell(cell: BuildSlot, rank: number): BuildSlot {
  const top = cell.rank_max ?? 10
  return withDrain({ ...cell, rank: Math.min(top, Math.max(0, Math.round(rank))) })
}

const modName = (mod: { name_zh?: string; name_en?: string }) => mod.name_zh || mod.name_en || ''

/** Why the mod cannot go into the cell, or "" when it can. */
export function placementRefusal(mod: ModCatalogEntry, cell: SlotDef, cells: readonly BuildSlot[]): string {
  const other = cells.find((slot) => slot.key !== cell.key && isFilled(slot) && isSameMod(slot.item_unique ?? '', mod.unique_name))
  if (other) return `「${modName(mod)}」与已装备的「${modName(other)}」互斥（同卡/基础·变体不可同装）`
  if (cell.kind === 'exilus' && !mod.is_utility) return '延展槽只能装备「延展/工具类」MOD'
  return ''
}

/** The cells with the mod placed in the cell at its highest rank. */
export function withModPlaced(cells: readonly BuildSlot[], key: string, mod: ModCatalogEntry, defaults?: DefaultPolarities): BuildSlot[] {
  return cells.map((slot) => (slot.key === key ? placeMod(mod, slot, defaults) : slot))
}

/** The picker's reason for not offering a mod, or "". */
export function pickerBlock(mod: ModCatalogEntry, cell: SlotDef | null, equipped: readonly BuildSlot[]): string {
  if (cell?.kind === 'exilus' && !mod.is_utility) return '非延展 MOD'
  const filled = equipped.filter(isFilled)
  if (filled.some((slot) => slot.item_unique === mod.unique_name)) return '已装备'
  if (filled.some((slot) => isSameMod(slot.item_unique ?? '', mod.unique_name))) return '同系互斥（基础/变体）'
  return ''
}

/** The slots a save sends: those with a mod or a shard colour. */
export function savedSlots(cells: readonly BuildSlot[]): BuildSlot[] {
  return cells.filter((slot) => Boolean(slot.name_en) || Boolean(slot.shard_color))
}
