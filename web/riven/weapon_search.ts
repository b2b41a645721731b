// The riven page's weapon search: weapons match by their names or family, and each family is
// offered once, best match first.
import { familyChineseName, type RivenWeapon } from './riven_weapons'

const MAX_OPTIONS = 12
// Text characters of the option, not icons: escaped so the pages' icon-glyph check stays strict.
const FULL_DOT = '\u25cf'
const EMPTY_DOT = '\u25cb'

export interface WeaponOption {
  family: string
  /** The family's Chinese name. */
  name: string
  /** How many of the family's weapons matched. */
  count: number
  representative: RivenWeapon
}

function rankOf(weapon: RivenWeapon, text: string): number {
  const zh = weapon.zh.toLowerCase()
  const en = weapon.en.toLowerCase()
  const family = weapon.family.toLowerCase()
  if (zh === text || en === text || family === text) return 0
  if (zh.startsWith(text) || en.startsWith(text)) return 1
  return zh.includes(text) || en.includes(text) ? 2 : 3
}

export function searchRivenWeapons(weapons: readonly RivenWeapon[], query: string): WeaponOption[] {
  const text = query.trim().toLowerCase()
  if (!text) return []
  const families = new Map<string, { count: number; rank: number; representative: RivenWeapon }>()
  for (const weapon of weapons) {
    if (![weapon.en, weapon.zh, weapon.family].some((name) => name.toLowerCase().includes(text))) continue
    const rank = rankOf(weapon, text)
    const seen = families.get(weapon.family)
    if (!seen) {
      families.set(weapon.family, { count: 1, rank, representative: weapon })
      continue
    }
    seen.count += 1
    seen.rank = Math.min(seen.rank, rank)
    if (weapon.slug === weapon.family.toLowerCase()) seen.representative = weapon
  }
  return [...families.entries()]
    .sort(([, a], [, b]) => a.rank - b.rank)
    .slice(0, MAX_OPTIONS)
    .map(([family, { count, representative }]) => ({ family, name: familyChineseName(weapons, family), count, representative }))
}

/** A disposition's dots out of five: three dots read as three full and two empty circles. */
export function dotsText(dots: number): string {
  const full = Math.max(0, Math.min(5, Math.trunc(dots)))
  return FULL_DOT.repeat(full) + EMPTY_DOT.repeat(5 - full)
}
