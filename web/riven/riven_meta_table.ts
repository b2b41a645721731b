// The stats players look for on a riven of some weapon families. This is the project's own
// judgement for a few families whose wanted stats are not in doubt, not collected community
// data; every feature works for a family that has no entry here.
import type { RivenMetaEntry } from './riven_weapons'

const SYNCED = '2026-12-18T00:00:00.000Z'

const MS = 'WeaponFireIterationsMod'
const CC = 'WeaponCritChanceMod'
const CD = 'WeaponCritDamageMod'
const DMG = 'WeaponDamageAmountMod'
const MELEE_DMG = 'WeaponMeleeDamageMod'
const RANGE = 'WeaponMeleeRangeIncMod'
const TOX = 'WeaponToxinDamageMod'
const ELEC = 'WeaponElectricityDamageMod'
const HEAT = 'WeaponFireDamageMod'
const ZOOM = 'WeaponZoomFovMod'
const IMP = 'WeaponImpactDamageMod'
const PUNC = 'WeaponArmorPiercingDamageMod'
const REC = 'WeaponRecoilReductionMod'
const FIN = 'WeaponMeleeFinisherDamageMod'

function entry(raw: string, pos: readonly string[], neg: readonly string[]): RivenMetaEntry {
  return { pos, neg, raw, synced: SYNCED }
}

// Critical guns want critical stats, multishot and base damage; melee weapons want critical
// stats, damage and range. The accepted negatives cost such builds nothing.
const critGun = entry('MS CC CD/DMG/TOX/ELEC | ZOOM/IMP/PUNC', [MS, CC, CD, DMG, TOX, ELEC], [ZOOM, IMP, PUNC])
const critSniper = entry('CD CC MS/DMG/TOX/ELEC | IMP/PUNC/REC', [CD, CC, MS, DMG, TOX, ELEC], [IMP, PUNC, REC])
const critMelee = entry('CC CD DMG/RANGE/TOX/HEAT/ELEC | IMP/PUNC/FIN', [CC, CD, MELEE_DMG, RANGE, TOX, HEAT, ELEC], [IMP, PUNC, FIN])

export const RIVEN_META: Readonly<Record<string, RivenMetaEntry>> = {
  Acceltra: critGun,
  Braton: critGun,
  Soma: critGun,
  Lex: critGun,
  Rubico: critSniper,
  Vectis: critSniper,
  Kronen: critMelee,
  Nikana: critMelee,
  Galatine: critMelee,
}
