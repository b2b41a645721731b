// The weapons that take rivens and the project's table of wanted stats per weapon family. Both
// are kept out of the main bundle and loaded on first use, once per page life: every caller
// shares the first load, and a failed load stays failed until the page is reloaded.
import { shallowReactive } from 'vue'
import type { WeaponClass } from './riven_stats'

export interface RivenWeapon {
  slug: string
  en: string
  zh: string
  /** The English name of the family of weapons that share one riven. */
  family: string
  cls: WeaponClass
  dispo: number
  dots: number
  incarnon?: 'full' | 'weak'
  sentinel?: boolean
}

export interface RivenMetaEntry {
  pos: readonly string[]
  posOpt?: readonly string[]
  neg: readonly string[]
  raw: string
  synced: string
}

export type RivenMetaTable = ReadonlyMap<string, RivenMetaEntry>

/** A load that runs at most once; every call gets its promise, rejection included. */
export function loadOnce<T>(load: () => Promise<T>): () => Promise<T> {
  let loading: Promise<T> | undefined
  return () => (loading ??= load())
}

export const rivenWeapons: RivenWeapon[] = shallowReactive([])
export const rivenMeta: Map<string, RivenMetaEntry> = shallowReactive(new Map())

export const loadRivenWeapons = loadOnce(async () => {
  const { default: list } = await import('virtual:riven-weapons')
  rivenWeapons.push(...list)
  return rivenWeapons
})

export const loadRivenMeta = loadOnce(async () => {
  const { RIVEN_META } = await import('./riven_meta_table')
  for (const [family, entry] of Object.entries(RIVEN_META)) rivenMeta.set(family, entry)
  return rivenMeta
})

/** The riven page's lookup: the entry under exactly the family's name. */
export function metaOfFamilyExact(meta: RivenMetaTable, family: string): RivenMetaEntry | null {
  return meta.get(family) ?? null
}

/** The price estimate's lookup: the exact key, else the first key equal to it ignoring case. */
export function metaOfFamily(meta: RivenMetaTable, family: string): RivenMetaEntry | null {
  const exact = meta.get(family)
  if (exact) return exact
  const folded = family.toLowerCase()
  for (const [key, entry] of meta) if (key.toLowerCase() === folded) return entry
  return null
}

export function familyWeapons(weapons: readonly RivenWeapon[], family: string): RivenWeapon[] {
  return weapons.filter((weapon) => weapon.family === family)
}

/** The family's Chinese name: that of the entry whose slug is the lower-cased family, else its first entry's, else the family. */
export function familyChineseName(weapons: readonly RivenWeapon[], family: string): string {
  const slug = family.toLowerCase()
  return (weapons.find((weapon) => weapon.slug === slug) ?? weapons.find((weapon) => weapon.family === family))?.zh ?? family
}
