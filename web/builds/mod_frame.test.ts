import { describe, expect, it } from 'vitest'
import { catalogMod } from './catalog_fixture'
import { MOD_FRAME_COLORS, modFrameClass, modIconUrl, rarityRank } from './mod_frame'

describe('modFrameClass and rarityRank', () => {
  it.each([
    [{ name_en: 'Steel Charge', rarity: 'UNCOMMON' }, true, 'aura', 0],
    [{ unique_name: '/Lotus/Upgrades/Mods/Sets/Umbra/WarframeUmbraModA', rarity: 'LEGENDARY' }, false, 'umbra', 0],
    [{ item_unique: '/Lotus/Upgrades/Mods/Sets/Sacrifice/MeleeSacrificeModA', rarity: 'LEGENDARY' }, false, 'umbra', 0],
    [{ name_en: 'Sacrificial Pressure', rarity: 'RARE' }, false, 'umbra', 0],
    [{ name_en: 'Umbral Intensify' }, false, 'umbra', 0],
    [{ unique_name: '/Lotus/Upgrades/Mods/Warframe/Kahl/KahlAvatarPowerMaxMod', rarity: 'LEGENDARY' }, false, 'archon', 0],
    [{ name_en: 'Archon Flow', rarity: 'LEGENDARY' }, false, 'archon', 0],
    [{ name_en: 'Galvanized Chamber', rarity: 'RARE' }, false, 'galvanized', 0],
    [{ name_en: 'Archonic Test', rarity: 'RARE' }, false, 'rare', 3],
    [{ name_en: 'Intensify', rarity: 'RARE' }, false, 'rare', 3],
    [{ name_en: 'Serration', rarity: 'UNCOMMON' }, false, 'uncommon', 2],
    [{ name_en: 'Primed Flow', rarity: 'LEGENDARY' }, false, 'legendary', 4],
    [{ name_en: 'Vitality', rarity: 'COMMON' }, false, 'common', 1],
    [{ name_en: 'Riven', rarity: 'RIVEN' }, false, 'common', 1],
    [{}, false, 'common', 1],
  ])('%j (aura %s) -> %s with %i pips', (mod, isAura, frame, pips) => {
    expect(modFrameClass(mod, isAura)).toBe(frame)
    if (!isAura) expect(rarityRank(mod)).toBe(pips)
  })

  it.each([
    ['Archon Vitality', 'archon'],
    ['Umbral Fiber', 'umbra'],
    ['Galvanized Aptitude', 'galvanized'],
    ['Primed Continuity', 'legendary'],
  ])('frames the real catalogue mod %s as %s', (name, frame) => {
    const mod = catalogMod(name)
    expect(modFrameClass({ unique_name: mod.unique_name, name_en: mod.name_en, rarity: mod.rarity })).toBe(frame)
    expect(MOD_FRAME_COLORS[modFrameClass(mod)]).toMatch(/^#[0-9a-f]{6}$/)
  })
})

describe('modIconUrl', () => {
  it.each([
    ['https://cdn.example/img/a b.png?x=1&y=2', '/api/mods/icon?src=https%3A%2F%2Fcdn.example%2Fimg%2Fa%20b.png%3Fx%3D1%26y%3D2'],
    ['', ''],
    [undefined, ''],
  ])('%j -> %j', (source, url) => {
    expect(modIconUrl(source)).toBe(url)
  })
})
