// What the build pages exchange with the service.
import type { BuildSlot } from './build_slot'

export type Visibility = 'private' | 'friends' | 'public'

export interface BuildListItem {
  code: string
  title: string
  visibility: string
  itemName: string
  category: string
  owner: { name?: string }
  likes: number
  views: number
  formaCount: number
}

export interface Ability {
  unique: string
  name: string
  nameZh: string
  icon: string
  cost?: number
  drain?: number
  i?: number
  infused?: boolean
  frameZh?: string
}

export interface ObjectStats {
  health: number
  shield: number
  armor: number
  power: number
  sprintSpeed: number
}

export interface Build {
  code: string
  title: string
  category: string
  itemName: string
  itemUnique: string
  description: string
  visibility: Visibility
  slots: BuildSlot[]
  abilities: Record<string, Ability>
  objectAbilities: Ability[]
  objectStats: Partial<ObjectStats>
  owner: { id: string; name: string }
  liked: boolean
  likes: number
  views: number
  formaCount: number
  capacityUsed: number
  updatedAt: string
}

export interface BuildInput {
  title: string
  category: string
  item_name: string
  item_unique: string
  forma_count: number
  capacity_used: number
  description: string
  visibility: Visibility
  slots: BuildSlot[]
  abilities?: Record<string, Ability>
}

export interface BuildObject {
  unique_name: string
  category: string
  name_en: string
  name_zh: string
  icon: string
  polarities: { aura?: string; stance?: string; exilus?: string; mod?: string[] }
  stats?: Partial<ObjectStats>
  abilities?: Ability[]
}

export interface HelminthEntry {
  frameName: string
  frameNameZh: string
  ability: Ability
}

export interface BuildListQuery {
  scope?: string
  q?: string
  item?: string
  sort?: string
  page?: number
}
