// The live sample of the landing page: one relic of the real drop table with its rewards,
// chances at the best refinement and market prices, and the greeting of a signed-in user.
import type { RelicRecord } from './relic_table'
import { rarityRank } from './vocab'

export interface SampleRow {
  name: string
  rarity: string
  chance: number
  price: number
  ducats: number
  top: boolean
}

export const SAMPLE_RELIC = '古纪 W1'
const SAMPLE_ERA = '古纪'
const SAMPLE_REFINEMENT = '光辉'
const FULL_RELIC = 6
const QUOTE_LIMIT = 60

/** The named sample relic when the table has it, else a full relic of the first era, else the first. */
export function chooseSampleRelic(list: readonly RelicRecord[]): RelicRecord | null {
  return (
    list.find((relic) => relic.name === SAMPLE_RELIC) ??
    list.find((relic) => relic.tier === SAMPLE_ERA && relic.rewards.length >= FULL_RELIC) ??
    list[0] ??
    null
  )
}

export function sampleSlugs(relic: RelicRecord): string[] {
  return relic.rewards
    .map((reward) => reward.slug)
    .filter(Boolean)
    .slice(0, QUOTE_LIMIT)
}

/** Rows by rarity, rarest first; the first row at the highest price above 0 is the top one. */
export function sampleRows(relic: RelicRecord, priceOfSlug: (slug: string) => number): SampleRow[] {
  const rows = relic.rewards.map(
    (reward): SampleRow => ({
      name: reward.name,
      rarity: reward.rarity,
      chance: reward.chances[SAMPLE_REFINEMENT] ?? 0,
      price: reward.slug ? priceOfSlug(reward.slug) : 0,
      ducats: reward.ducats,
      top: false,
    }),
  )
  rows.sort((a, b) => rarityRank(b.rarity) - rarityRank(a.rarity))
  const highest = Math.max(0, ...rows.map((row) => row.price))
  const top = rows.find((row) => row.price === highest)
  if (top && highest > 0) top.top = true
  return rows
}

export function sampleFooter(relic: RelicRecord): string {
  return `共 ${relic.rewards.length} 项奖励 · 按稀有度排序 · 参考价为前 3 档卖单均价`
}

const GREETINGS: [number, string][] = [
  [5, '夜深了'],
  [11, '早上好'],
  [14, '中午好'],
  [18, '下午好'],
]

export function greeting(hour: number, user: { username?: string; email?: string }): string {
  const word = GREETINGS.find(([before]) => hour < before)?.[1] ?? '晚上好'
  return `${word}，${user.username || (user.email ?? '').split('@')[0]}`
}
