import { describe, expect, it } from 'vitest'
import { canEditRow, draftChanged, rowTooltip, showsFlag, type Viewer } from './adversary_rules'
import type { AdvStockEntry } from './world_api'

const entry = (by: string, fields: Partial<AdvStockEntry> = {}): AdvStockEntry => ({
  id: `s-${by}`,
  weapon_en: 'Coda Hema',
  elem: 'heat',
  pct: 35,
  by: { id: by, name: `玩家${by}` },
  flagCount: 0,
  ...fields,
})
const viewer = (id: string, fields: Partial<Viewer> = {}): Viewer => ({ signedIn: true, id, isAdmin: false, ...fields })

describe('who may edit a row', () => {
  it.each<[string, Viewer, AdvStockEntry | undefined, boolean]>([
    ['signed out, empty row', viewer('', { signedIn: false }), undefined, false],
    ['signed out admin flag', viewer('1', { signedIn: false, isAdmin: true }), entry('2'), false],
    ['signed in, empty row', viewer('1'), undefined, true],
    ['the author', viewer('1'), entry('1'), true],
    ['another player', viewer('1'), entry('2'), false],
    ['an admin', viewer('1', { isAdmin: true }), entry('2'), true],
  ])('%s: %s', (_, who, row, allowed) => {
    expect(canEditRow(who, row)).toBe(allowed)
  })
})

describe('flag or screenshot', () => {
  it.each<[string, Viewer, AdvStockEntry[], boolean]>([
    ['a vendor without reports', viewer('1'), [], false],
    ['a user who reported one row', viewer('1'), [entry('1'), entry('2')], false],
    ['another user', viewer('3'), [entry('1'), entry('2')], true],
    ['an admin', viewer('3', { isAdmin: true }), [entry('1')], false],
  ])('%s sees the flag button: %s', (_, who, entries, flag) => {
    expect(showsFlag(who, entries)).toBe(flag)
  })
})

describe('saving a row', () => {
  it.each([
    ['no element', { elem: null, pct: 40 }, entry('1'), false],
    ['the same element and per cent', { elem: 'heat', pct: 35 }, entry('1'), false],
    ['another per cent', { elem: 'heat', pct: 36 }, entry('1'), true],
    ['another element', { elem: 'cold', pct: 35 }, entry('1'), true],
    ['an empty row', { elem: 'gas', pct: null }, undefined, true],
  ])('%s sends: %s', (_, draft, stored, sends) => {
    expect(draftChanged(draft, stored)).toBe(sends)
  })

  it('says who reported, the flags and whether it can be corrected', () => {
    expect(rowTooltip(entry('1', { flagCount: 2 }), true)).toBe('由 玩家1 上报 · 2 条异议 · 点击修正本行')
    expect(rowTooltip(entry('1'), false)).toBe('由 玩家1 上报')
  })
})
