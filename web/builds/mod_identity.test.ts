import { describe, expect, it } from 'vitest'
import { catalog, catalogMod } from './catalog_fixture'
import { isSameMod, MOD_ALIASES, normalizeModId } from './mod_identity'

const MODS = '/Lotus/Upgrades/Mods/'

describe('normalizeModId', () => {
  it.each([
    [`${MODS}Warframe/Expert/AvatarPowerMaxModExpert`, `${MODS}Warframe/AvatarPowerMaxMod`],
    [`${MODS}Rifle/Beginner/WeaponDamageAmountModBeginner`, `${MODS}Rifle/WeaponDamageAmountMod`],
    [`${MODS}Pistol/Expert/WeaponCritChanceModBeginnerExpert`, `${MODS}Pistol/WeaponCritChanceMod`],
    [`${MODS}Sentinel/SentinelLootRadarEnemyRadarExpertMod`, `${MODS}Sentinel/SentinelLootRadarEnemyRadarMod`],
    [`${MODS}Warframe/Kahl/KahlAvatarHealthMaxMod`, `${MODS}Warframe/AvatarHealthMaxMod`],
    [`${MODS}Rifle/WeaponFireIterationsSPMod`, `${MODS}Rifle/WeaponFireIterationsMod`],
    [`${MODS}Warframe/FireParkourTwoMod`, 'parkour2'],
    [`${MODS}Sets/Umbra/WarframeUmbraModC`, `${MODS}Warframe/AvatarAbilityStrengthMod`],
    [`${MODS}Sentinel/Kubrow/KubrowLinkHealthMaxMod`, 'pet:health'],
    [`${MODS}PvPMods/Melee/DamageBiasImpactMeleeMod`, 'pvp-bias:melee'],
    ['/Lotus/Types/Sentinels/SentinelPrecepts/PrimedRegen', '/Lotus/Types/Sentinels/SentinelPrecepts/Regen'],
    ['/Lotus/Powersuits/Infestation/InfestLinkAugmentCard', `${MODS}Warframe/AvatarHealthMaxMod`],
    ['/Lotus/Powersuits/Banshee/SonarPvPAugmentCard', 'aug:Banshee:Sonar'],
    ['/Lotus/Powersuits/Banshee/SonarAugmentCard', 'aug:Banshee:Sonar'],
    ['/Lotus/Powersuits/Ember/FireBlastAugmentMod', 'aug:Ember:FireBlast'],
    ['/Lotus/Weapons/Tenno/Melee/Polearms/Naginata/ShrineMaidenNaginataAugment', `${MODS}Melee/WeaponMeleeDamageMod`],
    // Not under a frame's folder, an augment keeps its own path.
    [`${MODS}Melee/SomeAugmentMod`, `${MODS}Melee/SomeAugmentMod`],
    // "Kahl" is removed from a name only under a Kahl folder.
    [`${MODS}Warframe/KahlMod`, `${MODS}Warframe/KahlMod`],
  ])('%s -> %s', (unique, id) => {
    expect(normalizeModId(unique)).toBe(id)
  })

  it('holds every alias of the table, with whole paths', () => {
    expect(MOD_ALIASES.size).toBe(72)
    expect([...MOD_ALIASES.keys()].filter((key) => !key.startsWith('/Lotus/'))).toEqual([])
    expect(MOD_ALIASES.get(`${MODS}Rifle/PrimedWeaponFactionDamageCorrupted`)).toBe(`${MODS}Rifle/WeaponFactionDamageCorrupted`)
  })
})

describe('isSameMod', () => {
  it.each([
    [`${MODS}Warframe/Expert/AvatarAbilityStrengthModExpert`, `${MODS}Warframe/AvatarAbilityStrengthMod`, true],
    [`${MODS}Rifle/DualStat/PrimedShredMod`, `${MODS}Rifle/DualStat/ShredMod`, true],
    [`${MODS}Warframe/IceParkourTwoMod`, `${MODS}Warframe/ParkourTwoMod`, true],
    [`${MODS}Sentinel/SentinelArmourMod`, `${MODS}Sentinel/Kubrow/KubrowLinkArmourMaxMod`, true],
    [`${MODS}Sets/Nira/NiraWarframeMod`, `${MODS}Sets/Amar/AmarWarframeMod`, true],
    [`${MODS}Warframe/AvatarAbilityStrengthMod`, `${MODS}Warframe/AvatarAbilityStrengthMod`, true],
    [`${MODS}Warframe/AvatarAbilityStrengthMod`, `${MODS}Warframe/AvatarAbilityRangeMod`, false],
    [`${MODS}Sets/Nira/NiraWarframeMod`, `${MODS}Sets/Nira/NiraExilusMod`, false],
    ['', '', false],
    ['', `${MODS}Warframe/AvatarAbilityStrengthMod`, false],
  ])('%s and %s -> %s', (a, b, same) => {
    expect(isSameMod(a, b)).toBe(same)
    expect(isSameMod(b, a)).toBe(same)
  })

  it.each([
    ['Intensify', 'Intensify', 'Expert/', true],
    ['Intensify', 'Intensify', 'Beginner/', true],
    ['Intensify', 'Archon Intensify', '', true],
    ['Intensify', 'Umbral Intensify', '', true],
    ['Intensify', 'Precision Intensify', '', true],
    ['Vitality', 'Archon Vitality', '', true],
    ['Vitality', 'Umbral Vitality', '', true],
    ['Flow', 'Primed Flow', '', true],
    ['Split Chamber', 'Galvanized Chamber', '', true],
    ['Shred', 'Primed Shred', '', true],
    ['Bane Of Orokin', 'Primed Bane Of Orokin', '', true],
    ['Vigor', 'Primed Vigor', '', true],
    ['Mobilize', 'Firewalker', '', true],
    ['Intensify', 'Streamline', '', false],
    ['Serration', 'Heavy Caliber', '', false],
    ['Vitality', 'Vigor', '', false],
  ])('real catalogue: %s and %s (%s) -> %s', (a, b, path, same) => {
    const first = catalog.find((mod) => mod.name_en === a && !/Beginner|Expert|Intermediate/.test(mod.unique_name)) ?? catalogMod(a)
    expect(isSameMod(first.unique_name, catalogMod(b, path).unique_name)).toBe(same)
  })

  it('matches every primed mod of the catalogue with its base mod', () => {
    const names = new Set(catalog.map((mod) => mod.name_en))
    const unmatched = catalog
      .filter((mod) => mod.name_en.startsWith('Primed ') && names.has(mod.name_en.slice('Primed '.length)))
      .filter(
        (primed) => !catalog.some((base) => base.name_en === primed.name_en.slice(7) && isSameMod(base.unique_name, primed.unique_name)),
      )
      .map((mod) => mod.name_en)
    expect(unmatched).toEqual([])
  })
})
