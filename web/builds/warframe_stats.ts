// A warframe's displayed stats with the build's mods applied, and its abilities' energy cost.
import type { BuildSlot } from './build_slot'
import { sumModStats, type StatKey, type StatSums } from './mod_stats'

export interface ObjectStats {
  health: number
  shield: number
  armor: number
  power: number
  sprintSpeed: number
}

export interface StatLine {
  key: string
  label: string
  text: string
  warn?: boolean
}

const EFFICIENCY_SHOWN_MAX = 175
const ARMOR_HALF_POINT = 300

const pct = (sums: StatSums, key: StatKey) => (sums[key]?.pct ?? 0) / 100
const flat = (sums: StatSums, key: StatKey) => sums[key]?.flat ?? 0
const percentSum = (sums: StatSums, key: StatKey) => (sums[key]?.pct ?? 0) + flat(sums, key)
const grow = (sums: StatSums, base: number, key: StatKey) => Math.round(base * (1 + pct(sums, key)) + flat(sums, key))

export function warframeStats(objectStats: ObjectStats | null | undefined, slots: readonly BuildSlot[]): StatLine[] {
  if (!objectStats) return []
  const sums = sumModStats(slots)
  const health = grow(sums, objectStats.health, 'health')
  const shield = grow(sums, objectStats.shield, 'shield')
  const armor = grow(sums, objectStats.armor, 'armor')
  const energy = grow(sums, Math.round(objectStats.power * 1.5), 'energy')
  const sprint = Math.round((objectStats.sprintSpeed * (1 + pct(sums, 'sprint')) + flat(sums, 'sprint')) * 100) / 100
  const ability = (key: StatKey) => 100 + Math.round(percentSum(sums, key))
  const efficiency = 100 + percentSum(sums, 'efficiency')
  const reduction = armor > 0 ? armor / (armor + ARMOR_HALF_POINT) : 0
  const effectiveHealth = Math.round(health / (1 - reduction) + shield)
  return [
    { key: 'sprint', label: '冲刺速度', text: sprint.toFixed(1) },
    { key: 'shield', label: '护盾', text: String(shield) },
    { key: 'health', label: '生命值', text: String(health) },
    { key: 'energy', label: '能量', text: String(energy) },
    { key: 'strength', label: '强度', text: `${ability('strength')}%` },
    { key: 'duration', label: '持续时间', text: `${ability('duration')}%` },
    {
      key: 'efficiency',
      label: '效率',
      text: `${Math.min(EFFICIENCY_SHOWN_MAX, Math.round(efficiency))}%`,
      warn: efficiency > EFFICIENCY_SHOWN_MAX,
    },
    { key: 'range', label: '范围', text: `${ability('range')}%` },
    { key: 'ehp', label: '有效生命值', text: effectiveHealth.toLocaleString('en-US') },
    { key: 'dr', label: '伤害减免', text: `${(reduction * 100).toFixed(1)}%` },
    { key: 'armor', label: '护甲', text: String(armor) },
  ]
}

/** Efficiency and duration in per cent as abilities use them: not capped here. */
export function abilityPercents(slots: readonly BuildSlot[]): { efficiency: number; duration: number } {
  const sums = sumModStats(slots)
  return { efficiency: 100 + percentSum(sums, 'efficiency'), duration: 100 + percentSum(sums, 'duration') }
}

// Efficiency beyond 175 % cannot lower a cost further; durations cannot shrink a drain's
// time base below an eighth.
const costFactor = (efficiency: number) => Math.max(0.25, 2 - efficiency / 100)

export function abilityCost(cost: number, efficiency: number): number {
  return Math.round(cost * costFactor(efficiency) * 10) / 10
}

export function abilityDrainPerSec(drain: number, efficiency: number, duration: number): number {
  return Math.round(((drain * costFactor(efficiency)) / Math.max(0.125, duration / 100)) * 100) / 100
}
