// The cells of a build: special cells, mod cells, arcanes and shards per category.
import { categoryModTypes } from './categories'

export type SlotKind = 'mod' | 'aura' | 'stance' | 'exilus' | 'arcane' | 'shard'

export interface SlotDef {
  key: string
  kind: SlotKind
  label: string
}

export interface SlotModTypes {
  mod: readonly string[]
  aura?: readonly string[]
  stance?: readonly string[]
}

export interface SlotLayout {
  specials: SlotDef[]
  mods: SlotDef[]
  cells: SlotDef[]
  arcanes: number
  shards: number
  capacity: number
  modTypes: SlotModTypes
}

const AURA: SlotDef = { key: 'aura', kind: 'aura', label: '光环' }
const STANCE: SlotDef = { key: 'stance', kind: 'stance', label: '架势' }
const EXILUS: SlotDef = { key: 'exilus', kind: 'exilus', label: '延展' }

interface LayoutRow {
  specials: SlotDef[]
  mods: number
  arcanes: number
  shards: number
  capacity: number
}

const WEAPON_ROW: LayoutRow = { specials: [EXILUS], mods: 8, arcanes: 1, shards: 0, capacity: 60 }

const LAYOUT_ROWS: Readonly<Record<string, LayoutRow>> = {
  warframe: { specials: [AURA, EXILUS], mods: 8, arcanes: 2, shards: 5, capacity: 60 },
  melee: { specials: [STANCE, EXILUS], mods: 8, arcanes: 1, shards: 0, capacity: 60 },
  companion: { specials: [], mods: 10, arcanes: 0, shards: 0, capacity: 60 },
  mech: { specials: [], mods: 12, arcanes: 0, shards: 0, capacity: 80 },
  archwing: { specials: [EXILUS], mods: 8, arcanes: 0, shards: 0, capacity: 60 },
}

const indexed = (count: number, make: (index: number) => SlotDef) => Array.from({ length: count }, (_, index) => make(index))

export const arcaneCells = (count: number) => indexed(count, (index) => ({ key: `arcane${index}`, kind: 'arcane', label: '赋能' }))
export const shardCells = (count: number) => indexed(count, (index) => ({ key: `shard${index}`, kind: 'shard', label: '源力石' }))

export function buildSlotLayout(category: string): SlotLayout {
  const row = Object.hasOwn(LAYOUT_ROWS, category) ? LAYOUT_ROWS[category] : WEAPON_ROW
  const specials = row.specials.map((cell) => ({ ...cell }))
  const mods = indexed(row.mods, (index) => ({ key: `mod${index}`, kind: 'mod', label: '' }))
  const modTypes: SlotModTypes = { mod: categoryModTypes(category) }
  if (category === 'warframe') modTypes.aura = ['AURA']
  if (category === 'melee') modTypes.stance = ['STANCE']
  return { specials, mods, cells: [...specials, ...mods], arcanes: row.arcanes, shards: row.shards, capacity: row.capacity, modTypes }
}

/** The catalogue types a cell of this kind accepts; shards (and empty cells) take no mods. */
export function slotModTypes(_category: string, kind: SlotKind | 'empty', layout: SlotLayout): readonly string[] {
  switch (kind) {
    case 'aura':
      return layout.modTypes.aura ?? ['AURA']
    case 'stance':
      return layout.modTypes.stance ?? ['STANCE']
    case 'arcane':
      return ['ARCANE']
    case 'shard':
    case 'empty':
      return []
    default:
      return layout.modTypes.mod
  }
}
