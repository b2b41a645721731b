// Types of riven_weapons.mjs for the build configuration that imports it.
export interface GeneratedRivenWeapon {
  slug: string
  en: string
  zh: string
  family: string
  cls: 'rifle' | 'shotgun' | 'pistol' | 'archgun' | 'melee'
  dispo: number
  dots: number
  sentinel?: true
}

export const DOT_BANDS: readonly { dots: number; low: number; high: number }[]
export function dotsOf(dispo: number): number
export function slugOf(name: string): string
export function buildRivenWeapons(categories: Record<string, readonly object[]>, i18n: Record<string, unknown>): GeneratedRivenWeapon[]
export function readRivenWeapons(): GeneratedRivenWeapon[]
