// The live sample of the landing page: one relic of the real drop table with its rewards,
// chances at the best refinement and market prices, and the greeting of a signed-in user.
import { rarityRank } from './vocab'

export interface SampleRow {
  name: string
  rarity: string
  chance: number
  price: number
  ducats: number
  top: boolean
}

interface SampleReward {
  name?: unknown
  nameEn?: unknown
  marketSlug?: unknown
  rarity?: unknown
  ducats?: unknown
  chances?: Record<string, unknown>
}

export interface SampleRelic {
  name?: unknown
  tier?: unknown
  rewards?: SampleReward[]
}

export const SAMPLE_RELIC = '古纪 W1'
const SAMPLE_ERA = '古纪'
const SAMPLE_REFINEMENT = '光辉'
const FULL_RELIC = 6
const QUOTE_LIMIT = 60

const rewardsOf = (relic: SampleRelic) => (Array.isArray(relic.rewards) ? relic.rewards : [])
const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '')
const numberOr0 = (value: unknown) => {
  const n = Number(value)
  return Number.isFinite(n) ? n : 0
}

/** The named sample relic when the table has it, else a full relic of the first era, else any with rewards. */
export function chooseSampleRelic(list: readonly SampleRelic[]): SampleRelic | null {
  const withRewards = list.filter((relic) => rewardsOf(relic).length > 0)
  return (
    withRewards.find((relic) => text(relic.name) === SAMPLE_RELIC) ??
    withRewards.find((relic) => (text(relic.tier) || text(relic.name).split(' ')[0]) === SAMPLE_ERA && rewardsOf(relic).length >= FULL_RELIC) ??
    withRewards[0] ??
    null
  )
}

export function sampleSlugs(relic: SampleRelic): string[] {
  return rewardsOf(relic).map((reward) => text(reward.marketSlug)).filter(Boolean).slice(0, QUOTE_LIMIT)
}

export function quotesPath(slugs: readonly string[]): string {
  return `/api/market/quotes?slugs=${encodeURIComponent(slugs.join(','))}`
}

export function priceMap(answer: unknown): Map<string, number> {
  const data = (answer as { data?: unknown } | null)?.data
  const prices = new Map<string, number>()
  for (const quote of Array.isArray(data) ? data : []) prices.set(text(quote?.slug), numberOr0(quote?.price))
  return prices
}

/** Rows by rarity, rarest first; the first row at the highest price above 0 is the top one. */
export function sampleRows(relic: SampleRelic, prices: ReadonlyMap<string, number>): SampleRow[] {
  const rows = rewardsOf(relic).flatMap((reward): SampleRow[] => {
    const name = text(reward.name) || text(reward.nameEn)
    if (!name) return []
    return [
      {
        name,
        rarity: text(reward.rarity) || '普通',
        chance: numberOr0(reward.chances?.[SAMPLE_REFINEMENT]),
        price: prices.get(text(reward.marketSlug)) ?? 0,
        ducats: numberOr0(reward.ducats),
        top: false,
      },
    ]
  })
  rows.sort((a, b) => rarityRank(b.rarity) - rarityRank(a.rarity))
  const highest = Math.max(0, ...rows.map((row) => row.price))
  const top = rows.find((row) => row.price === highest)
  if (top && highest > 0) top.top = true
  return rows
}

export function sampleFooter(relic: SampleRelic): string {
  return `共 ${rewardsOf(relic).length} 项奖励 · 按稀有度排序 · 参考价为前 3 档卖单均价`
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
