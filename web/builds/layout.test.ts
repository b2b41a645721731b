import { describe, expect, it } from 'vitest'
import { BUILD_CATEGORIES, CATEGORY_MOD_TYPES, categoryLabel } from './categories'
import { catalog } from './catalog_fixture'
import { arcaneCells, buildSlotLayout, shardCells, slotModTypes } from './layout'

const modKeys = (count: number) => Array.from({ length: count }, (_, index) => `mod${index}`)

describe('buildSlotLayout', () => {
  it.each([
    ['warframe', ['aura', 'exilus'], 8, 2, 5, 60, { mod: ['WARFRAME'], aura: ['AURA'] }],
    ['primary', ['exilus'], 8, 1, 0, 60, { mod: ['PRIMARY'] }],
    ['secondary', ['exilus'], 8, 1, 0, 60, { mod: ['SECONDARY'] }],
    ['melee', ['stance', 'exilus'], 8, 1, 0, 60, { mod: ['MELEE'], stance: ['STANCE'] }],
    ['companion', [], 10, 0, 0, 60, { mod: ['SENTINEL', 'KUBROW', 'KAVAT', 'HELMINTH CHARGER'] }],
    ['mech', [], 12, 0, 0, 80, { mod: ['MECH'] }],
    ['archwing', ['exilus'], 8, 0, 0, 60, { mod: ['ARCHWING'] }],
    ['archgun', ['exilus'], 8, 1, 0, 60, { mod: ['ARCH-GUN'] }],
    ['archmelee', ['exilus'], 8, 1, 0, 60, { mod: ['ARCH-MELEE'] }],
    ['kdrive', ['exilus'], 8, 1, 0, 60, { mod: [] }],
  ])('%s: specials %j, %i mod cells, %i arcanes, %i shards, capacity %i', (category, specials, mods, arcanes, shards, capacity, types) => {
    const layout = buildSlotLayout(category)
    expect(layout.specials.map((cell) => cell.key)).toEqual(specials)
    expect(layout.mods.map((cell) => cell.key)).toEqual(modKeys(mods))
    expect(layout.cells.map((cell) => cell.key)).toEqual([...specials, ...modKeys(mods)])
    expect([layout.arcanes, layout.shards, layout.capacity]).toEqual([arcanes, shards, capacity])
    expect(layout.modTypes).toEqual(types)
  })

  it('labels the special cells and leaves mod cells unlabelled', () => {
    expect(buildSlotLayout('warframe').specials).toEqual([
      { key: 'aura', kind: 'aura', label: '光环' },
      { key: 'exilus', kind: 'exilus', label: '延展' },
    ])
    expect(buildSlotLayout('melee').specials[0]).toEqual({ key: 'stance', kind: 'stance', label: '架势' })
    expect(buildSlotLayout('mech').mods[11]).toEqual({ key: 'mod11', kind: 'mod', label: '' })
  })

  it('gives every layout its own cells, so changing one leaves the next untouched', () => {
    buildSlotLayout('warframe').specials[0].label = 'changed'
    expect(buildSlotLayout('warframe').specials[0].label).toBe('光环')
  })

  it('numbers the arcane and shard cells built from the counts', () => {
    const layout = buildSlotLayout('warframe')
    expect(arcaneCells(layout.arcanes)).toEqual([
      { key: 'arcane0', kind: 'arcane', label: '赋能' },
      { key: 'arcane1', kind: 'arcane', label: '赋能' },
    ])
    expect(shardCells(layout.shards).map((cell) => cell.key)).toEqual(['shard0', 'shard1', 'shard2', 'shard3', 'shard4'])
    expect(shardCells(1)[0]).toEqual({ key: 'shard0', kind: 'shard', label: '源力石' })
  })
})

describe('slotModTypes', () => {
  const warframe = buildSlotLayout('warframe')
  const melee = buildSlotLayout('melee')
  const primary = buildSlotLayout('primary')
  it.each([
    ['warframe', 'aura', warframe, ['AURA']],
    ['primary', 'aura', primary, ['AURA']],
    ['melee', 'stance', melee, ['STANCE']],
    ['primary', 'stance', primary, ['STANCE']],
    ['warframe', 'arcane', warframe, ['ARCANE']],
    ['warframe', 'exilus', warframe, ['WARFRAME']],
    ['melee', 'mod', melee, ['MELEE']],
    ['warframe', 'shard', warframe, []],
    ['warframe', 'empty', warframe, []],
  ] as const)('%s %s -> %j', (category, kind, layout, types) => {
    expect(slotModTypes(category, kind, layout)).toEqual(types)
  })
})

describe('categories', () => {
  it.each([
    ['warframe', '战甲'],
    ['mech', '殁世机甲'],
    ['archmelee', '空战近战'],
    ['kdrive', 'kdrive'],
  ])('%s is labelled %s', (category, label) => {
    expect(categoryLabel(category)).toBe(label)
  })

  it('finds real catalogue mods for every cell type of every category', () => {
    const types = new Set(catalog.map((mod) => mod.type))
    const cellTypes = [...Object.values(CATEGORY_MOD_TYPES).flat(), 'AURA', 'STANCE', 'ARCANE']
    expect(cellTypes.filter((type) => !types.has(type))).toEqual([])
    expect(BUILD_CATEGORIES.map((category) => category.value)).toEqual(Object.keys(CATEGORY_MOD_TYPES))
  })
})
