// The relics a part drops from, grouped by era, and the same relic code in the other eras.
import { normalizeName } from './names'
import { chanceAt, type RelicReward } from './relic_table'
import type { RewardSource } from './reward_index'
import { PRESET_ERAS, REFINEMENTS } from './vocab'

export interface SourceRow {
  relic: string
  rarity: string
  reward: RelicReward
  chances: number[]
}

export interface EraGroup {
  era: string
  rows: SourceRow[]
}

const OTHER_ERA = '其他'
const zhCollator = new Intl.Collator('zh-Hans')
const enCollator = new Intl.Collator('en', { numeric: true })

function eraRank(era: string): number {
  const at = PRESET_ERAS.indexOf(era as (typeof PRESET_ERAS)[number])
  return at === -1 ? PRESET_ERAS.length : at
}

export function eraGroups(sources: readonly RewardSource[]): EraGroup[] {
  const groups = new Map<string, SourceRow[]>()
  for (const source of sources) {
    const era = normalizeName(source.relic).split(' ')[0] || OTHER_ERA
    const row = {
      relic: source.relic,
      rarity: source.rarity || source.reward.rarity || '普通',
      reward: source.reward,
      chances: REFINEMENTS.map((refinement) => chanceAt(source.reward, refinement)),
    }
    groups.set(era, [...(groups.get(era) ?? []), row])
  }
  return [...groups]
    .sort(([a], [b]) => eraRank(a) - eraRank(b) || zhCollator.compare(a, b))
    .map(([era, rows]) => ({ era, rows: rows.sort((a, b) => enCollator.compare(a.relic, b.relic)) }))
}

export function relicCount(sources: readonly RewardSource[]): number {
  return new Set(sources.map((source) => source.relic)).size
}

/** The relics of every era named like `relic` after its era word, in era order. */
export function sameCodeRelics(relic: string, exists: (name: string) => boolean): string[] {
  const code = normalizeName(relic).split(' ').slice(1).join(' ')
  if (!code) return []
  return PRESET_ERAS.map((era) => `${era} ${code}`).filter(exists)
}
