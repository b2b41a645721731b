// The kinds of game object a build is made for, and the catalogue types of their ordinary cells.

export const BUILD_CATEGORIES = [
  { value: 'warframe', label: '战甲' },
  { value: 'primary', label: '主武器' },
  { value: 'secondary', label: '副武器' },
  { value: 'melee', label: '近战' },
  { value: 'companion', label: '同伴' },
  { value: 'mech', label: '殁世机甲' },
  { value: 'archwing', label: '反重力曲翼' },
  { value: 'archgun', label: '重型武器' },
  { value: 'archmelee', label: '空战近战' },
] as const

export type BuildCategory = (typeof BUILD_CATEGORIES)[number]['value']

export const CATEGORY_MOD_TYPES: Readonly<Record<BuildCategory, readonly string[]>> = {
  warframe: ['WARFRAME'],
  primary: ['PRIMARY'],
  secondary: ['SECONDARY'],
  melee: ['MELEE'],
  companion: ['SENTINEL', 'KUBROW', 'KAVAT', 'HELMINTH CHARGER'],
  mech: ['MECH'],
  archwing: ['ARCHWING'],
  archgun: ['ARCH-GUN'],
  archmelee: ['ARCH-MELEE'],
}

/** The category's label, else the value itself. */
export function categoryLabel(category: string): string {
  return BUILD_CATEGORIES.find((entry) => entry.value === category)?.label ?? category
}

export function categoryModTypes(category: string): readonly string[] {
  return Object.hasOwn(CATEGORY_MOD_TYPES, category) ? CATEGORY_MOD_TYPES[category as BuildCategory] : []
}
