// How a mod card looks: its frame class and colour, its rarity pips and label, its icon address.

export const MOD_RARITY_LABELS: Readonly<Record<string, string>> = {
  COMMON: '常见',
  UNCOMMON: '罕见',
  RARE: '稀有',
  LEGENDARY: '传说',
  PECULIAR: '怪异',
  RIVEN: '紫卡',
  AMALGAM: '并合',
}

export const MOD_FRAME_COLORS = {
  common: '#b5836a',
  uncommon: '#b8bfc4',
  rare: '#d9b45c',
  legendary: '#9cb9bc',
  umbra: '#8a6f45',
  archon: '#c97f45',
  galvanized: '#8593d8',
  aura: '#7297bd',
} as const

export type ModFrameClass = keyof typeof MOD_FRAME_COLORS

export interface ModLook {
  item_unique?: string
  unique_name?: string
  name_en?: string
  rarity?: string
}

const RARITY_CLASSES = ['uncommon', 'rare', 'legendary'] as const

function folders(unique: string): string[] {
  return unique.split('/').slice(0, -1)
}

export function modFrameClass(mod: ModLook, isAura = false): ModFrameClass {
  if (isAura) return 'aura'
  const unique = mod.item_unique || mod.unique_name || ''
  const name = mod.name_en ?? ''
  if (/\/Sets\/(?:Umbra|Sacrifice)\//.test(unique) || /^(?:Umbral|Sacrificial)\s/.test(name)) return 'umbra'
  if (folders(unique).includes('Kahl') || /^Archon\s/.test(name)) return 'archon'
  if (/^Galvanized\s/.test(name)) return 'galvanized'
  const rarity = (mod.rarity ?? '').toLowerCase()
  return RARITY_CLASSES.find((rarityClass) => rarityClass === rarity) ?? 'common'
}

const PIPS: Partial<Record<ModFrameClass, number>> = { common: 1, uncommon: 2, rare: 3, legendary: 4 }

/** The number of rarity pips on the card: none for the special frames. */
export function rarityRank(mod: ModLook): number {
  return PIPS[modFrameClass(mod)] ?? 0
}

/** The service draws each mod's picture from its own catalogue; the source is the key it knows. */
export function modIconUrl(source: string | undefined): string {
  return source ? `/api/mods/icon?src=${encodeURIComponent(source)}` : ''
}
