// Ability cost texts of the ability row and the Helminth picker.
import { abilityCost, abilityDrainPerSec } from './warframe_stats'
import type { Ability } from './build_types'

const hasNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value)

/** 1 decimal from 10 up, 2 below; trailing zeros and point removed. */
export function costNumber(value: number): string {
  return value.toFixed(Math.abs(value) >= 10 ? 1 : 2).replace(/\.?0+$/, '')
}

/** The row's cost: cost after efficiency, and drain per second after efficiency and duration. */
export function abilityCostText(ability: Pick<Ability, 'cost' | 'drain'>, efficiency: number, duration: number): string {
  const parts: string[] = []
  if (hasNumber(ability.cost)) parts.push(costNumber(abilityCost(ability.cost, efficiency)))
  if (hasNumber(ability.drain)) parts.push(`${costNumber(abilityDrainPerSec(ability.drain, efficiency, duration))}/s`)
  return parts.length ? parts.join(' + ') : '—'
}

/** The picker's cost: base cost (0 when missing), its drain when it has one, then "能". */
export function pickerCostText(ability: Pick<Ability, 'cost' | 'drain'>): string {
  const drain = hasNumber(ability.drain) ? ` + ${ability.drain}/s` : ''
  return `${hasNumber(ability.cost) ? ability.cost : 0}${drain}能`
}

/** The object's abilities with the replaced ones in their places. */
export function withReplacements(own: readonly Ability[], replaced: Readonly<Record<string, Ability>>): Ability[] {
  return own.map((ability, index) => {
    const other = replaced[String(index)]
    if (!other) return ability
    return { ...other, infused: other.infused ?? (other.unique !== ability.unique || other.name !== ability.name) }
  })
}

/** The replacements after a pick: null or the frame's own ability removes it. */
export function afterAbilityPick(
  own: readonly Ability[],
  replaced: Readonly<Record<string, Ability>>,
  index: number,
  pick: Ability | null,
): Record<string, Ability> {
  const next = { ...replaced }
  if (!pick || pick.unique === own[index]?.unique) delete next[String(index)]
  else next[String(index)] = { ...pick, i: index, infused: true }
  return next
}
