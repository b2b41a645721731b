import { describe, expect, it } from 'vitest'
import { catalogMod } from './catalog_fixture'
import { capacity, formaCount } from './drain'
import { cycledCell, emptiedCell, freshCells, pickerBlock, placementRefusal, rankedCell, savedSlots, withModPlaced } from './editor_cells'
import { buildSlotLayout } from './layout'

const layout = buildSlotLayout('warframe')
const defaults = { aura: 'madurai', exilus: '', mod: ['madurai', 'vazarin'] }
const cell = (key: string) => layout.cells.find((def) => def.key === key)!
const streamline = catalogMod('Streamline')
const continuity = catalogMod('Continuity')
const primedContinuity = catalogMod('Primed Continuity')

describe('placing mods', () => {
  const placed = withModPlaced(freshCells(layout, defaults), 'mod0', continuity, defaults)

  it.each([
    [
      'the same mod in another cell',
      continuity,
      'mod1',
      `「${continuity.name_zh}」与已装备的「${continuity.name_zh}」互斥（同卡/基础·变体不可同装）`,
    ],
    [
      'a primed variant in another cell',
      primedContinuity,
      'mod1',
      `「${primedContinuity.name_zh}」与已装备的「${continuity.name_zh}」互斥（同卡/基础·变体不可同装）`,
    ],
    ['a mod that is not a utility in the exilus cell', streamline, 'exilus', '延展槽只能装备「延展/工具类」MOD'],
    ['the variant replacing the mod in its own cell', primedContinuity, 'mod0', ''],
  ])('%s', (_case, mod, key, refusal) => {
    expect(placementRefusal(mod, cell(key), placed)).toBe(refusal)
  })

  it.each([
    ['the mod in its own cell', continuity, 'mod0', '已装备'],
    ['the mod for another cell', continuity, 'mod3', '已装备'],
    ['a variant', primedContinuity, 'mod3', '同系互斥（基础/变体）'],
    ['a non-utility mod for the exilus cell', streamline, 'exilus', '非延展 MOD'],
    ['a free mod', streamline, 'mod3', ''],
  ])('the picker blocks %s', (_case, mod, key, reason) => {
    expect(pickerBlock(mod, cell(key), placed)).toBe(reason)
  })

  it('starts a placed mod at its highest rank in the cell polarity', () => {
    const slot = placed.find((one) => one.key === 'mod0')!
    expect(slot).toMatchObject({ rank: continuity.rank_max, polarity: 'madurai', item_unique: continuity.unique_name })
    expect(savedSlots(placed).map((one) => one.key)).toEqual(['mod0'])
  })
})

describe('polarities', () => {
  it('cycling re-polarises and removing restores the default, with forma following', () => {
    let cells = withModPlaced(freshCells(layout, defaults), 'mod2', continuity, defaults)
    const before = cells.find((one) => one.key === 'mod2')!
    cells = cells.map((one) => (one.key === 'mod2' ? cycledCell(one) : one))
    const cycled = cells.find((one) => one.key === 'mod2')!
    expect(cycled.polarity).toBe('madurai')
    expect(cycled.drain_eff).not.toBe(before.drain_eff)
    expect(formaCount(cells, defaults)).toBe(1)
    cells = cells.map((one) => (one.key === 'mod2' ? emptiedCell('mod2', defaults) : one))
    expect(cells.find((one) => one.key === 'mod2')).toEqual({ key: 'mod2', polarity: '' })
    expect(formaCount(cells, defaults)).toBe(0)
    expect(capacity(cells, layout).used).toBe(0)
  })

  it('a rank is held to 0..rank_max and changes the drain', () => {
    const [slot] = withModPlaced([{ key: 'mod5', polarity: '' }], 'mod5', continuity)
    expect(rankedCell(slot, 99).rank).toBe(continuity.rank_max)
    expect(rankedCell(slot, -3)).toMatchObject({ rank: 0, drain_eff: continuity.drain })
  })
})
