// One filled or polarised cell of a build, with the field names the service stores.

export interface BuildSlot {
  key: string
  polarity: string
  item_unique?: string
  name_en?: string
  name_zh?: string
  mod_polarity?: string
  rarity?: string
  rank?: number
  rank_max?: number
  icon?: string
  drain?: number
  drain_eff?: number
  stats?: string[][]
  is_utility?: boolean
  shard_color?: string
  shard_effect?: string
  shard_tau?: boolean
}

export function isFilled(slot: BuildSlot): boolean {
  return Boolean(slot.name_en || slot.name_zh || slot.item_unique)
}

/** The name shown for a cell: Chinese, else English, else "空". */
export function slotName(slot: BuildSlot | undefined): string {
  return slot?.name_zh || slot?.name_en || '空'
}

export const asNumber = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0)
