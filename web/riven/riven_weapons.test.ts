import { readFileSync } from 'node:fs'
import { resolve } from 'node:path'
import GENERATED from 'virtual:riven-weapons'
import { describe, expect, it, vi } from 'vitest'
import { RIVEN_META } from './riven_meta_table'
import { RIVEN_STATS, ROLL_MULTIPLIERS, WEAPON_CLASS_LABELS, statByTag } from './riven_stats'
import {
  familyChineseName,
  loadOnce,
  loadRivenMeta,
  loadRivenWeapons,
  metaOfFamily,
  metaOfFamilyExact,
  rivenWeapons,
  type RivenMetaEntry,
} from './riven_weapons'

// Each dot count covers one band of dispositions.
const DOT_BANDS: Record<number, [number, number]> = { 1: [0.5, 0.6], 2: [0.65, 0.8], 3: [0.85, 1], 4: [1.05, 1.21], 5: [1.245, 1.55] }
const STAT_TAGS = new Set(RIVEN_STATS.map((stat) => stat.tag))

describe('the stat table', () => {
  it('holds 54 stats with unique tags and the four shapes', () => {
    expect(RIVEN_STATS).toHaveLength(54)
    expect(STAT_TAGS.size).toBe(54)
    expect(Object.keys(ROLL_MULTIPLIERS).sort()).toEqual(['2p0n', '2p1n', '3p0n', '3p1n'])
    expect(WEAPON_CLASS_LABELS.archgun).toBe('重型武器')
  })

  it('is the table the service checks listings against, in the same order with the same splice results', () => {
    const source = readFileSync(resolve(import.meta.dirname, '../../service/riven/stat_tags.cpp'), 'utf8')
    const listed = [...source.matchAll(/\{"(\w+)", (true|false)\}/g)].map(([, tag, spliced]) => [tag, spliced === 'true'])
    expect(listed).toEqual(RIVEN_STATS.map((stat) => [stat.tag, Boolean(stat.spliced)]))
  })

  it('keeps gun damage and melee damage apart under one Chinese name', () => {
    const gun = statByTag('WeaponDamageAmountMod')!
    const melee = statByTag('WeaponMeleeDamageMod')!
    expect([gun.zh, melee.zh]).toEqual(['伤害', '伤害'])
    expect(gun.bases.melee).toBeUndefined()
    expect(Object.keys(melee.bases)).toEqual(['melee'])
  })

  it('gives recoil, shown with a minus when positive, the base -90 on every gun class', () => {
    const recoil = statByTag('WeaponRecoilReductionMod')!
    expect(recoil.signFlip).toBe(true)
    expect(recoil.bases).toEqual({ rifle: -90, shotgun: -90, pistol: -90, archgun: -90 })
  })
})

describe('the generated weapon list', () => {
  it('holds every riven weapon of the pinned data once, under unique slugs', () => {
    expect(GENERATED.length).toBeGreaterThan(600)
    expect(new Set(GENERATED.map((weapon) => weapon.slug)).size).toBe(GENERATED.length)
    for (const weapon of GENERATED) expect(weapon.slug).toMatch(/^[a-z0-9]+(_[a-z0-9]+)*$/)
  })

  it('gives every weapon one of the five classes and dots within their band', () => {
    for (const weapon of GENERATED) {
      expect(Object.keys(WEAPON_CLASS_LABELS)).toContain(weapon.cls)
      const [low, high] = DOT_BANDS[weapon.dots]
      expect(weapon.dispo, weapon.slug).toBeGreaterThanOrEqual(low)
      expect(weapon.dispo, weapon.slug).toBeLessThanOrEqual(high)
    }
  })

  it('names every weapon in Chinese from its translation (a model number stays as it is)', () => {
    const latin = GENERATED.filter((weapon) => !/\p{Script=Han}/u.test(weapon.zh))
    expect(latin.map((weapon) => weapon.zh)).toEqual(['AX-52'])
  })

  it.each([
    ['acceltra', { en: 'Acceltra', zh: '迅发电浆炮', family: 'Acceltra', cls: 'rifle', dispo: 0.65, dots: 2 }],
    ['acceltra_prime', { en: 'Acceltra Prime', zh: '迅发电浆炮 Prime', family: 'Acceltra', cls: 'rifle', dispo: 0.55, dots: 1 }],
    ['ack_brunt', { en: 'Ack & Brunt', zh: '认知 & 冲击', family: 'Ack & Brunt', cls: 'melee', dispo: 1.35, dots: 5 }],
    ['kuva_karak', { family: 'Karak', cls: 'rifle' }],
    ['prisma_veritux', { zh: '<ARCHWING> 棱晶·真理巨剑', family: 'Veritux', cls: 'melee' }],
    ['sweeper_prime', { family: 'Sweeper', cls: 'shotgun', sentinel: true }],
    ['dex_dakra', { family: 'Dakra' }],
    ['kuva_bramma', { family: 'Kuva Bramma' }],
  ])('%s', (slug, fields) => {
    expect(GENERATED.find((weapon) => weapon.slug === slug)).toMatchObject(fields)
  })

  it('gives each family its base weapon where one exists', () => {
    const families = new Set(GENERATED.map((weapon) => weapon.family))
    const withoutBase = [...families].filter((family) => !GENERATED.some((weapon) => weapon.en === family))
    expect(withoutBase.length).toBeLessThan(families.size / 20)
    expect(familyChineseName(GENERATED, 'Acceltra')).toBe('迅发电浆炮')
    expect(familyChineseName(GENERATED, 'Unknown Family')).toBe('Unknown Family')
  })
})

describe('loading the tables', () => {
  it('loads the weapon list once for concurrent callers and fills the shared list', async () => {
    const [first, second] = await Promise.all([loadRivenWeapons(), loadRivenWeapons()])
    expect(first).toBe(second)
    expect(first).toBe(rivenWeapons)
    expect(rivenWeapons).toHaveLength(GENERATED.length)
    expect(await loadRivenWeapons()).toBe(first)
    expect(rivenWeapons).toHaveLength(GENERATED.length)
  })

  it('runs a load once and hands its failure to every later caller', async () => {
    const load = vi.fn(() => Promise.reject(new Error('gone')))
    const once = loadOnce(load)
    await expect(once()).rejects.toThrow('gone')
    await expect(once()).rejects.toThrow('gone')
    expect(load).toHaveBeenCalledTimes(1)
  })

  it('loads the meta table, whose tags are all stat tags', async () => {
    const meta = await loadRivenMeta()
    expect(meta.size).toBe(Object.keys(RIVEN_META).length)
    for (const [family, entry] of meta) {
      expect(
        GENERATED.some((weapon) => weapon.family === family),
        family,
      ).toBe(true)
      expect(entry.pos.length).toBeGreaterThanOrEqual(3)
      expect(entry.pos.length).toBeLessThanOrEqual(15)
      expect(entry.posOpt?.length ?? 0).toBeLessThanOrEqual(1)
      expect(entry.neg.length).toBeGreaterThanOrEqual(1)
      for (const tag of [...entry.pos, ...(entry.posOpt ?? []), ...entry.neg]) expect(STAT_TAGS, `${family} ${tag}`).toContain(tag)
    }
  })
})

describe('meta lookup by family', () => {
  const entry: RivenMetaEntry = {
    pos: ['WeaponCritChanceMod'],
    neg: ['WeaponZoomFovMod'],
    raw: 'CC | ZOOM',
    synced: '2026-01-01T00:00:00.000Z',
  }
  const table = new Map([['Dual Toxocyst', entry]])

  it('finds a family that differs from its key only in case for the estimate, not for the riven page', () => {
    expect(metaOfFamily(table, 'Dual toxocyst')).toBe(entry)
    expect(metaOfFamilyExact(table, 'Dual toxocyst')).toBeNull()
    expect(metaOfFamilyExact(table, 'Dual Toxocyst')).toBe(entry)
    expect(metaOfFamily(table, 'Braton')).toBeNull()
  })
})
