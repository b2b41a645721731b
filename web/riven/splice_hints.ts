// The splice recipes a riven's lines allow: two stats of the card fuse into a spliced stat.
import { statByTag, type RivenStat, type WeaponClass } from './riven_stats'

export interface SpliceRecipe {
  need: readonly [string, string]
  result: string
  cls: 'all' | 'ranged' | 'melee'
}

export interface SpliceHint {
  recipe: SpliceRecipe
  result: RivenStat
  stats: readonly [RivenStat, RivenStat]
  negUsed: boolean
}

/** Groups stand for a gun tag and a melee tag, in that order. */
const GROUPS: Readonly<Record<string, readonly [string, string]>> = {
  dmg: ['WeaponDamageAmountMod', 'WeaponMeleeDamageMod'],
  facC: ['WeaponFactionDamageCorpus', 'WeaponMeleeFactionDamageCorpus'],
  facG: ['WeaponFactionDamageGrineer', 'WeaponMeleeFactionDamageGrineer'],
  facI: ['WeaponFactionDamageInfested', 'WeaponMeleeFactionDamageInfested'],
}

const TOXIN = 'WeaponToxinDamageMod'
const HEAT = 'WeaponFireDamageMod'
const ELECTRICITY = 'WeaponElectricityDamageMod'
const COLD = 'WeaponFreezeDamageMod'
const ZOOM = 'WeaponZoomFovMod'
const MULTISHOT = 'WeaponFireIterationsMod'
const STATUS = 'WeaponStunChanceMod'
const CRIT = 'WeaponCritChanceMod'
const AMMO = 'WeaponAmmoMaxMod'
const RELOAD = 'WeaponReloadSpeedMod'
const MAGAZINE = 'WeaponClipMaxMod'
const COMBO_EFFICIENCY = 'WeaponMeleeComboEfficiencyMod'
const FIRE_RATE = 'WeaponFireRateMod'

const recipe = (a: string, b: string, result: string, cls: SpliceRecipe['cls']): SpliceRecipe => ({ need: [a, b], result, cls })

export const SPLICE_RECIPES: readonly SpliceRecipe[] = [
  recipe(TOXIN, HEAT, 'SplicedGas', 'all'),
  recipe(TOXIN, ELECTRICITY, 'SplicedCorrosive', 'all'),
  recipe(TOXIN, COLD, 'SplicedViral', 'all'),
  recipe(HEAT, ELECTRICITY, 'SplicedRadiation', 'all'),
  recipe(HEAT, COLD, 'SplicedBlast', 'all'),
  recipe(ELECTRICITY, COLD, 'SplicedMagnetic', 'all'),
  recipe('facC', 'facG', 'SplicedOrokin', 'all'),
  recipe('facC', 'facI', 'SplicedTechrot', 'all'),
  recipe('facI', 'facG', 'SplicedScaldra', 'all'),
  recipe('dmg', ZOOM, 'SplicedWeakpointDmg', 'ranged'),
  recipe('dmg', MULTISHOT, 'SplicedWeakpointDmg', 'ranged'),
  recipe('dmg', STATUS, 'SplicedStatusDmg', 'ranged'),
  recipe(CRIT, ZOOM, 'SplicedWeakpointCC', 'ranged'),
  recipe(CRIT, MULTISHOT, 'SplicedWeakpointCC', 'ranged'),
  recipe(AMMO, RELOAD, 'SplicedHolsterReload', 'ranged'),
  recipe(AMMO, MAGAZINE, 'SplicedHolsterReload', 'ranged'),
  recipe(MAGAZINE, RELOAD, 'SplicedAmmoEff', 'ranged'),
  recipe('WeaponRecoilReductionMod', AMMO, 'SplicedAmmoEff', 'ranged'),
  recipe(COMBO_EFFICIENCY, 'WeaponMeleeComboBonusOnHitMod', 'SplicedHeavyDmg', 'melee'),
  recipe(COMBO_EFFICIENCY, 'ComboDurationMod', 'SplicedHeavyWindup', 'melee'),
  recipe(FIRE_RATE, 'WeaponMeleeRangeIncMod', 'SplicedParryAngle', 'melee'),
  recipe('dmg', FIRE_RATE, 'SplicedSlamDmg', 'melee'),
  recipe('dmg', STATUS, 'SplicedStatusDmg', 'melee'),
]

function admits(rule: SpliceRecipe['cls'], cls: WeaponClass | null): boolean {
  if (!cls || rule === 'all') return true
  return rule === 'melee' ? cls === 'melee' : cls !== 'melee'
}

function expand(need: string, cls: WeaponClass | null): readonly string[] {
  const group = GROUPS[need]
  if (!group) return [need]
  if (!cls) return group
  return [cls === 'melee' ? group[1] : group[0]]
}

interface HintLine {
  stat: RivenStat | null
  neg: boolean
}

export function spliceHints(lines: readonly HintLine[], cls: WeaponClass | null): SpliceHint[] {
  if (lines.some((line) => line.stat?.spliced)) return []
  const byTag = new Map<string, { stat: RivenStat; neg: boolean }>()
  for (const line of lines) if (line.stat && !byTag.has(line.stat.tag)) byTag.set(line.stat.tag, { stat: line.stat, neg: line.neg })
  return SPLICE_RECIPES.flatMap((entry) => {
    const result = statByTag(entry.result)
    if (!result || !admits(entry.cls, cls) || (cls && result.bases[cls] === undefined)) return []
    const [a, b] = entry.need.map((need) =>
      expand(need, cls)
        .map((tag) => byTag.get(tag))
        .find(Boolean),
    )
    if (!a || !b || a.stat === b.stat) return []
    return [{ recipe: entry, result, stats: [a.stat, b.stat] as const, negUsed: a.neg || b.neg }]
  })
}
