// Which catalogue entries are one mod: ranks of training variants, primed and galvanized
// versions, archon and umbral versions and the mods that share a slot rule may not be equipped
// together.

const MODS_FOLDER = '/Lotus/Upgrades/Mods/'

// The game files the Orokin faction under "Corrupted".
const PRIMED_FACTIONS = ['Corpus', 'Grineer', 'Infested', 'Murmurs', 'Corrupted']

// Target <- the paths that count as it; paths under the mods folder are written without it.
const ALIAS_ROWS: ReadonlyArray<readonly [string, readonly string[]]> = [
  [
    'Rifle/WeaponDamageAmountMod',
    [
      'DualSource/Rifle/SerratedRushMod',
      'Rifle/WeaponDamageAmountInvisibleMod',
      '/Lotus/Weapons/Tenno/LongGuns/Gunbrella/ShrineMaidenGunbrellaAugment',
    ],
  ],
  ['Pistol/WeaponFireIterationsMod', ['DualSource/Pistol/MultishotDodgeMod']],
  ['Rifle/WeaponFireIterationsMod', ['Rifle/BowMultiShotOnHitMod']],
  ['Melee/WeaponCritDamageMod', ['DualSource/Melee/CritDamageChargeSpeedMod']],
  ['Shotgun/WeaponFireRateMod', ['DualSource/Shotgun/ShotgunMedicMod']],
  ['Rifle/WeaponClipMaxMod', ['DualSource/Rifle/JavlokSwordShieldMod']],
  ['Rifle/WeaponPunctureDepthMod', ['DualSource/Rifle/ArgonakDaggerMod']],
  ['Melee/WeaponCritChanceMod', ['DualSource/Melee/RipkasShotgunMod', 'Sets/Sacrifice/MeleeSacrificeModB']],
  ['Melee/Event/ComboDurationMod', ['DualSource/Melee/FuraxLauncherMod']],
  [
    'Melee/WeaponMeleeDamageMod',
    ['Sets/Sacrifice/MeleeSacrificeModA', '/Lotus/Weapons/Tenno/Melee/Polearms/Naginata/ShrineMaidenNaginataAugment'],
  ],
  ['Warframe/AvatarHealthMaxMod', ['Sets/Umbra/WarframeUmbraModA', '/Lotus/Powersuits/Infestation/InfestLinkAugmentCard']],
  ['Warframe/AvatarArmourMod', ['Sets/Umbra/WarframeUmbraModB']],
  ['Warframe/AvatarAbilityStrengthMod', ['Sets/Umbra/WarframeUmbraModC', 'Warframe/AvatarAbilityFourStrengthMod']],
  ['Shotgun/WeaponStunChanceMod', ['Shotgun/WeaponStatusChanceMod']],
  ['Rifle/WeaponStatusChanceMod', ['Rifle/WeaponStunChanceMod']],
  ['Pistol/WeaponStatusChanceMod', ['Pistol/WeaponStunChanceMod']],
  ['Melee/MeleeStatusDamageDuoMod', ['Melee/WeaponMeleeStatusChanceMod']],
  [
    'Melee/WeaponMeleeChargeRateMod',
    ['Melee/WeaponHeavyAttackEfficiencyMod', 'Melee/WeaponMeleeChannelingEfficiencyMod', 'Melee/WeaponMeleeChannelingEfficiencyeMod'],
  ],
  ['Shotgun/WeaponCritChanceMod', ['Shotgun/DualStat/CorruptedCritChanceFireRateShotgun']],
  ['Melee/WeaponFireRateMod', ['Melee/WeaponCritFireRateBonusMod']],
  ['Warframe/AvatarDamageReductionInAir', ['/Lotus/Powersuits/Fairy/FairyDisablePassiveMod']],
  ['Rifle/BowExplosionChanceMod', ['Rifle/Event/Arbitration/ShootPickUpRifleMod']],
  ['pet:health', ['Sentinel/SentinelHealthMaxMod', 'Sentinel/Kubrow/KubrowLinkHealthMaxMod']],
  ['pet:armour', ['Sentinel/SentinelArmourMod', 'Sentinel/Kubrow/KubrowLinkArmourMaxMod']],
  ['pet:shield', ['Sentinel/SentinelShieldMaxMod', 'Sentinel/Kubrow/KubrowLinkShieldMaxMod']],
  ['archon-warframe', ['Sets/Nira/NiraWarframeMod', 'Sets/Boreal/BorealWarframeMod', 'Sets/Amar/AmarWarframeMod']],
  ['archon-exilus', ['Sets/Nira/NiraExilusMod', 'Sets/Boreal/BorealExilusMod', 'Sets/Amar/AmarExilusMod']],
  ['PvPMods/Rifle/LessRecoilSmallerMagRifleMod', ['PvPMods/Rifle/MoreDamageonTripleTapRifleMod']],
  ['PvPMods/Rifle/HigherVelocityLessAccurateRifleMod', ['PvPMods/Rifle/HigherVelocityLessDamageBowMod']],
  [
    'pvp-shotgun-mag',
    [
      'PvPMods/Shotgun/LessRecoilSmallerMagShotgunMod',
      'PvPMods/Shotgun/FasterReloadMoreRecoilShotgunMod',
      'PvPMods/Shotgun/LargerMagLongerReloadShotgunMod',
    ],
  ],
  ...['Rifle', 'Pistol', 'Shotgun', 'Melee'].map(
    (gear) =>
      [
        `pvp-bias:${gear.toLowerCase()}`,
        ['Slash', 'Puncture', 'Impact'].map((kind) => `PvPMods/${gear}/DamageBias${kind}${gear}Mod`),
      ] as const,
  ),
  ...PRIMED_FACTIONS.map((faction) => [`Rifle/WeaponFactionDamage${faction}`, [`Rifle/PrimedWeaponFactionDamage${faction}`]] as const),
  ['Rifle/DualStat/ShredMod', ['Rifle/DualStat/PrimedShredMod']],
  // Primed versions filed outside their base mod's folder.
  ['Warframe/DualStat/VigorMod', ['Warframe/VigorMod']],
  ['Archwing/Suit/ArchwingSuitAbilityStrengthMod', ['Archwing/ArchwingSuitAbilityStrengthMod']],
  ['Pistol/WeaponElectricityDamageMod', ['Pistol/PrimedWeaponElectricityDamageMod']],
  ['Pistol/WeaponCritDamageMod', ['Pistol/PrimedWeaponCritDamageMod']],
  ['Archwing/Rifle/ArchwingRifleFireIterationsMod', ['Archwing/Rifle/PrimedArchwingRifleFireIterationsMod']],
  ['Archwing/Rifle/ArchwingDamageAfterReloadMod', ['Archwing/Rifle/PrimedArchwingDamageOnReloadMod']],
  ['/Lotus/Types/Sentinels/SentinelPrecepts/Regen', ['/Lotus/Types/Sentinels/SentinelPrecepts/PrimedRegen']],
]

// A target without a folder ("pet:health") is an identity of its own, not a path.
const fullPath = (path: string) => (path.startsWith('/') || !path.includes('/') ? path : `${MODS_FOLDER}${path}`)

export const MOD_ALIASES: ReadonlyMap<string, string> = new Map(
  ALIAS_ROWS.flatMap(([target, keys]) => keys.map((key) => [fullPath(key), fullPath(target)] as const)),
)

const VARIANT_FOLDERS = new Set(['Kahl', 'Expert', 'Intermediate', 'Beginner'])
const VARIANT_SUFFIX = /(?:Expert|Intermediate|Beginner)+(?=(?:Mod)?$)/
const FRAME_AUGMENT = /^(.+?)(?:PvP)?Augment(?:Card|Mod)$/

/** The identity of a mod: every variant of one mod gives the same text. */
export function normalizeModId(unique: string): string {
  const segments = unique.split('/')
  const rawName = segments[segments.length - 1]
  // Every second-jump parkour mod shares one rule: a frame carries at most one of them.
  if (rawName.endsWith('ParkourTwoMod')) return 'parkour2'
  const rawFolders = segments.slice(0, -1)
  const folders = rawFolders.filter((folder) => !VARIANT_FOLDERS.has(folder))
  let name = rawName.replace(VARIANT_SUFFIX, '')
  if (rawFolders.includes('Kahl') && name.startsWith('Kahl')) name = name.slice('Kahl'.length)
  name = name.replace(/SP(?=Mod$)/, '')
  const id = [...folders, name].join('/')
  const alias = MOD_ALIASES.get(id)
  if (alias) return alias
  const augment = unique.includes('/Powersuits/') ? FRAME_AUGMENT.exec(name) : null
  if (augment) return `aug:${folders[folders.length - 1]}:${augment[1]}`
  return id
}

export function isSameMod(a: string, b: string): boolean {
  if (!a || !b) return false
  return a === b || normalizeModId(a) === normalizeModId(b)
}
