// A mod or arcane of the catalogue, as the build pages receive it.

export interface ModCatalogEntry {
  unique_name: string
  name_en: string
  name_zh: string
  type: string
  polarity: string
  rarity: string
  rank_max: number
  icon?: string
  drain: number
  stats: string[][]
  is_utility: boolean
}
