// The riven stat table, the roll multipliers by card shape and the weapon class labels: the
// constant knowledge every riven feature reads, small enough to ship with the riven modules.

export type WeaponClass = 'rifle' | 'shotgun' | 'pistol' | 'archgun' | 'melee'
export type StatTier = 'S' | 'A' | 'B' | 'C' | 'D'
export type NegativeCost = 'harmless' | 'mild' | 'severe'

export const WEAPON_CLASSES: readonly WeaponClass[] = ['rifle', 'shotgun', 'pistol', 'archgun', 'melee']

export interface RivenStat {
  tag: string
  zh: string
  en: string
  meleeZh?: string
  aliases?: readonly string[]
  tier: StatTier
  neg: NegativeCost
  unit?: 'flat'
  unitZh?: string
  /** Base value per class at disposition 1 and multiplier 1; a class without one cannot roll the stat. */
  bases: Partial<Record<WeaponClass, number>>
  spliced?: boolean
  bonusOnly?: boolean
  malusOnly?: boolean
  signFlip?: boolean
}

type Bases = readonly [number | null, number | null, number | null, number | null, number | null]
type Extra = Omit<Partial<RivenStat>, 'tag' | 'zh' | 'en' | 'tier' | 'neg' | 'bases'>

const _ = null

function stat(tag: string, zh: string, en: string, tier: StatTier, neg: NegativeCost, bases: Bases, extra: Extra = {}): RivenStat {
  const byClass: Partial<Record<WeaponClass, number>> = {}
  bases.forEach((base, index) => {
    if (base !== null) byClass[WEAPON_CLASSES[index]] = base
  })
  return { tag, zh, en, tier, neg, bases: byClass, ...extra }
}

const spliced = { spliced: true }
const seconds = { unit: 'flat', unitZh: '秒' } as const
const metres = { unit: 'flat', unitZh: '米' } as const

// Bases in class order: rifle, shotgun, pistol, archgun, melee.
export const RIVEN_STATS: readonly RivenStat[] = [
  stat('SplicedAmmoEff', '弹药效率', 'Ammo Efficiency', 'B', 'harmless', [45, 45, 45, 45, _], spliced),
  stat('WeaponAmmoMaxMod', '弹药最大值', 'Ammo Maximum', 'D', 'harmless', [50, 90, 90, 99.9, _]),
  stat('SplicedBlast', '爆炸伤害', 'Blast', 'B', 'mild', [90, 90, 90, 90, 90], spliced),
  stat('WeaponFreezeDamageMod', '冰冻伤害', 'Cold', 'B', 'mild', [90, 90, 90, 119.7, 90]),
  stat('WeaponMeleeComboBonusOnHitMod', '额外连击计数几率', 'Combo Count Chance', 'B', 'mild', [_, _, _, _, 58.8], {
    bonusOnly: true,
    aliases: ['额外连击数几率', '额外连击数'],
  }),
  stat('WeaponMeleeComboPointsOnHitMod', '连击计数获取', 'Combo Count Gain', 'D', 'severe', [_, _, _, _, 104.8], {
    malusOnly: true,
    aliases: ['的几率来获得连击数', '几率来获得连击数', '几率不获得连击数', '不获得连击数', '获得连击数', '连击数几率'],
  }),
  stat('ComboDurationMod', '连击持续时间', 'Combo Duration', 'B', 'mild', [_, _, _, _, 8.1], seconds),
  stat('WeaponMeleeComboEfficiencyMod', '连击效率', 'Combo Efficiency', 'B', 'mild', [_, _, _, _, 73.4], { aliases: ['重击效率'] }),
  stat('SplicedCorrosive', '腐蚀伤害', 'Corrosive', 'A', 'mild', [90, 90, 90, 90, 90], spliced),
  stat('WeaponCritChanceMod', '暴击几率', 'Critical Chance', 'A', 'severe', [150, 90, 150, 99.9, 180]),
  stat('WeaponCritDamageMod', '暴击伤害', 'Critical Damage', 'A', 'severe', [120, 90, 90, 80.1, 90]),
  stat('WeaponDamageAmountMod', '伤害', 'Damage', 'S', 'severe', [165, 164.7, 219.6, 99.9, _], { aliases: ['基础伤害'] }),
  stat('WeaponMeleeDamageMod', '伤害', 'Damage', 'S', 'severe', [_, _, _, _, 164.7], { aliases: ['近战伤害'] }),
  stat('WeaponElectricityDamageMod', '电击伤害', 'Electricity', 'A', 'mild', [90, 90, 90, 119.7, 90]),
  stat('WeaponMeleeFinisherDamageMod', '终结攻击伤害', 'Finisher Damage', 'C', 'harmless', [_, _, _, _, 119.7], { aliases: ['处决伤害'] }),
  stat('WeaponFireRateMod', '射速', 'Fire Rate', 'B', 'severe', [60, 90, 74.7, 60, 54.9], { meleeZh: '攻击速度' }),
  stat('SplicedGas', '毒气伤害', 'Gas', 'C', 'mild', [90, 90, 90, 90, 90], spliced),
  stat('WeaponFireDamageMod', '火焰伤害', 'Heat', 'B', 'mild', [90, 90, 90, 119.7, 90]),
  stat('SplicedHeavyWindup', '重击准备速度', 'Heavy Attack Windup Speed', 'B', 'harmless', [_, _, _, _, 119.7], {
    ...spliced,
    aliases: ['重击起手速度', '重击起手', 'Heavy Attack Wind Up Speed'],
  }),
  stat('WeaponImpactDamageMod', '冲击伤害', 'Impact', 'C', 'harmless', [120, 120, 120, 90, 119.7]),
  stat('WeaponMeleeComboInitialBonusMod', '初始连击数', 'Initial Combo', 'A', 'mild', [_, _, _, _, 24.5], {
    unit: 'flat',
    bonusOnly: true,
  }),
  stat('WeaponClipMaxMod', '弹匣容量', 'Magazine Capacity', 'D', 'harmless', [50, 50, 50, 60.3, _]),
  stat('SplicedHolsterReload', '收枪换弹', 'Magazine Reload While Holstered', 'C', 'harmless', [90, 90, 90, _, _], {
    ...spliced,
    aliases: ['收纳时装填弹匣', '收纳时弹匣装填', '收起时装填', '收起时自动装填', '收枪自动装填', '收枪装填', 'Reload While Holstered'],
  }),
  stat('SplicedMagnetic', '磁力伤害', 'Magnetic', 'D', 'harmless', [90, 90, 90, 90, 90], { ...spliced, aliases: ['磁害伤害', '磁害'] }),
  stat('SplicedHeavyDmg', '重击时近战伤害', 'Melee Damage On Heavy Attack', 'B', 'mild', [_, _, _, _, 119.7], {
    ...spliced,
    aliases: ['重击伤害', '重击近战伤害', '重击时伤害', 'Heavy Attack Damage'],
  }),
  stat('WeaponFireIterationsMod', '多重射击', 'Multishot', 'S', 'severe', [90, 119.7, 119.7, 60.3, _]),
  stat('SplicedParryAngle', '招架角度', 'Parry Angle', 'C', 'harmless', [_, _, _, _, 8.1], { ...spliced, unit: 'flat', unitZh: '°' }),
  stat('WeaponProjectileSpeedMod', '投射物速度', 'Projectile Speed', 'C', 'harmless', [90, 90, 90, _, _], { aliases: ['投射物飞行速度'] }),
  stat('WeaponPunctureDepthMod', '穿透', 'Punch Through', 'B', 'mild', [2.7, 2.7, 2.7, 2.7, _], metres),
  stat('WeaponArmorPiercingDamageMod', '穿刺伤害', 'Puncture', 'C', 'harmless', [120, 120, 120, 90, 119.7]),
  stat('SplicedRadiation', '辐射伤害', 'Radiation', 'B', 'mild', [90, 90, 90, 90, 90], spliced),
  stat('WeaponMeleeRangeIncMod', '攻击范围', 'Range', 'S', 'severe', [_, _, _, _, 1.9], { ...metres, aliases: ['范围'] }),
  stat('WeaponRecoilReductionMod', '后坐力', 'Recoil', 'C', 'harmless', [-90, -90, -90, -90, _], { signFlip: true }),
  stat('WeaponReloadSpeedMod', '装填速度', 'Reload Speed', 'B', 'harmless', [50, 50, 50, 99.9, _]),
  stat('SplicedSlamDmg', '震地攻击伤害', 'Slam Damage', 'B', 'mild', [_, _, _, _, 119.7], {
    ...spliced,
    aliases: ['震地伤害', '震击伤害', 'Slam Attack Damage'],
  }),
  stat('WeaponSlashDamageMod', '切割伤害', 'Slash', 'B', 'harmless', [120, 120, 120, 90, 119.7]),
  stat('SlideAttackCritChanceMod', '滑行攻击暴击几率', 'Slide Crit Chance', 'B', 'mild', [_, _, _, _, 120]),
  stat('SplicedStatusDmg', '触发伤害', 'Status Damage', 'B', 'mild', [90, 90, 90, 90, 90], {
    ...spliced,
    aliases: ['异常伤害', '异常状态伤害'],
  }),
  stat('WeaponStunChanceMod', '触发几率', 'Status Chance', 'A', 'mild', [90, 90, 90, 60.3, 90]),
  stat('WeaponProcTimeMod', '触发持续时间', 'Status Duration', 'B', 'mild', [100, 100, 100, 100, 100], {
    aliases: ['触发时间', '异常触发时间', '异常状态持续时间'],
  }),
  stat('WeaponToxinDamageMod', '毒素伤害', 'Toxin', 'A', 'mild', [90, 90, 90, 119.7, 90]),
  stat('SplicedViral', '病毒伤害', 'Viral', 'A', 'mild', [90, 90, 90, 90, 90], spliced),
  stat('WeaponFactionDamageCorpus', '对Corpus伤害', 'vs Corpus', 'C', 'harmless', [45, 45, 45, 45, _]),
  stat('WeaponMeleeFactionDamageCorpus', '对Corpus伤害', 'vs Corpus', 'C', 'harmless', [_, _, _, _, 45]),
  stat('WeaponFactionDamageGrineer', '对Grineer伤害', 'vs Grineer', 'C', 'harmless', [45, 45, 45, 45, _]),
  stat('WeaponMeleeFactionDamageGrineer', '对Grineer伤害', 'vs Grineer', 'C', 'harmless', [_, _, _, _, 45]),
  stat('WeaponMeleeFactionDamageInfested', '对Infested伤害', 'vs Infested', 'C', 'harmless', [_, _, _, _, 45]),
  stat('WeaponFactionDamageInfested', '对Infested伤害', 'vs Infested', 'C', 'harmless', [45, 45, 45, _, _]),
  stat('SplicedOrokin', '对奥罗金伤害', 'vs Orokin', 'C', 'harmless', [45, 45, 45, 45, 45], {
    ...spliced,
    aliases: ['对Orokin伤害', '对Orokin的伤害', '对奥罗金的伤害'],
  }),
  stat('SplicedScaldra', '对炽蛇军伤害', 'vs Scaldra', 'C', 'harmless', [45, 45, 45, 45, 45], {
    ...spliced,
    aliases: ['对Scaldra伤害', '对Scaldra的伤害', '对炽蛇军的伤害'],
  }),
  stat('SplicedTechrot', '对科腐者伤害', 'vs Techrot', 'C', 'harmless', [45, 45, 45, 45, 45], {
    ...spliced,
    aliases: ['对Techrot伤害', '对Techrot的伤害', '对科腐者的伤害'],
  }),
  stat('SplicedWeakpointCC', '弱点暴击几率', 'Weakpoint Critical Chance', 'A', 'mild', [247.5, 247.5, 247.5, 247.5, _], {
    ...spliced,
    aliases: ['弱点暴击', '弱点击暴击几率', 'Weakpoint Crit Chance'],
  }),
  stat('SplicedWeakpointDmg', '弱点伤害', 'Weakpoint Damage', 'A', 'mild', [225, 225, 225, 225, _], { ...spliced, aliases: ['弱点增伤'] }),
  stat('WeaponZoomFovMod', '变焦', 'Zoom', 'D', 'harmless', [60, _, 80.1, 60, _]),
]

const BY_TAG = new Map(RIVEN_STATS.map((row) => [row.tag, row]))

export function statByTag(tag: string): RivenStat | undefined {
  return BY_TAG.get(tag)
}

/** The name a card shows: the melee name on melee weapons when the stat has one. */
export function statName(stat: RivenStat, cls: WeaponClass | null | undefined): string {
  return cls === 'melee' && stat.meleeZh ? stat.meleeZh : stat.zh
}

export type ShapeKey = '2p0n' | '2p1n' | '3p0n' | '3p1n'

export interface RollMultipliers {
  positive: number
  negative: number
}

export const ROLL_MULTIPLIERS: Readonly<Record<ShapeKey, RollMultipliers>> = {
  '2p0n': { positive: 0.99, negative: 0 },
  '2p1n': { positive: 1.2375, negative: -0.495 },
  '3p0n': { positive: 0.75, negative: 0 },
  '3p1n': { positive: 0.9375, negative: -0.75 },
}

export const WEAPON_CLASS_LABELS: Readonly<Record<WeaponClass, string>> = {
  rifle: '步枪',
  shotgun: '霰弹枪',
  pistol: '手枪',
  archgun: '重型武器',
  melee: '近战',
}
