// A riven as it goes on the market: its traits as listed, how a trait reads, the three
// polarities a listed riven may carry and the checks the listing dialog makes before it sends.
import { POLARITIES } from '../builds/polarities'
import type { PageLine } from './page_lines'
import { statByTag, statName, type WeaponClass } from './riven_stats'
import type { RivenWeapon } from './riven_weapons'

/** One stat of a listed riven, as sent to and read from the service. */
export interface RivenTrait {
  tag: string
  zh: string
  value: number | null
  neg: boolean
  spliced?: true
}

const LISTING_POLARITY_KEYS = ['madurai', 'vazarin', 'naramon']

export const RIVEN_POLARITIES = POLARITIES.filter((polarity) => LISTING_POLARITY_KEYS.includes(polarity.key))

export const FULL_RANK = 8

const MINUS = '\u2212'

export function traitText(trait: RivenTrait, cls: WeaponClass | null | undefined): string {
  const stat = statByTag(trait.tag)
  const negative = trait.neg || (trait.value !== null && trait.value < 0)
  const sign = negative ? MINUS : '+'
  const melee = cls === 'melee' && stat?.meleeZh ? stat.meleeZh : ''
  const name = melee || trait.zh || stat?.zh || trait.tag || '—'
  if (trait.value === null || !Number.isFinite(trait.value)) return `${sign}${name} —`
  const unit = stat?.unit === 'flat' ? (stat.unitZh ?? '') : '%'
  return `${sign}${name} ${Math.abs(trait.value)}${unit}`
}

export function listingTraits(lines: readonly PageLine[], cls: WeaponClass | null | undefined): RivenTrait[] {
  return lines.flatMap((line) => {
    if (!line.stat) return []
    const value = line.value !== null && Number.isFinite(line.value) ? Math.round(line.value * 100) / 100 : null
    const trait: RivenTrait = { tag: line.stat.tag, zh: statName(line.stat, cls), value, neg: line.neg }
    return [line.stat.spliced ? { ...trait, spliced: true as const } : trait]
  })
}

export interface ListingForm {
  weapon: RivenWeapon | null
  traits: readonly RivenTrait[]
  polarity: string
  price: number | null
}

export const POLARITY_MISSING = '请选择紫卡极性槽'

/** The first check the form fails, in the dialog's order, or none. */
export function listingProblem(form: ListingForm): string | null {
  if (!form.weapon || form.traits.filter((trait) => !trait.neg).length < 2) return '词条不完整——先在卡面选好武器与至少 2 条正词条'
  if (form.traits.some((trait) => trait.value === null)) return '词条数值缺失——回卡面给每条词条补上数值后再上架'
  if (!form.polarity) return POLARITY_MISSING
  if (form.price === null || !(Math.round(form.price) > 0)) return '请填写一口价（白金）'
  return null
}

export interface RivenListingDraft {
  weaponSlug: string
  weaponFamily: string
  traits: RivenTrait[]
  polarity: string
  rank: number
  maxRank: number
  rolls: number
  price: number
}

export function listingDraft(form: ListingForm & { weapon: RivenWeapon; price: number }, rolls: number | null): RivenListingDraft {
  return {
    weaponSlug: form.weapon.slug,
    weaponFamily: form.weapon.family,
    traits: [...form.traits],
    polarity: form.polarity,
    rank: FULL_RANK,
    maxRank: FULL_RANK,
    rolls: Math.max(0, Math.trunc(rolls ?? 0) || 0),
    price: Math.round(form.price),
  }
}
