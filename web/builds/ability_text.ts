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
