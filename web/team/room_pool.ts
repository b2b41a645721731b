// The party's reward pool: every reward of every member's relic with the chance that someone
// sees it this round, or, once everyone has reported, the rewards actually taken, ordered by
// the room's recommendation mode.
import { compactKey } from '../relics/names'
import { formatPlat, formatRatio, rarityTier } from '../relics/format'
import type { Quote } from '../relics/quote'
import type { RelicRecord, RelicReward } from '../relics/relic_table'
import { DEFAULT_REFINEMENT } from '../relics/vocab'
import type { RoomMember } from './room_types'

export interface PoolSource {
  label: string
  /** That member's chance; null for a reported drop. */
  chance: number | null
  count: number
}

export interface PoolRow {
  key: string
  name: string
  reward: RelicReward
  tierCls: string
  tierLabel: string
  price: number
  ducats: number
  ratio: number
  chance: number
  sources: PoolSource[]
  sourceGroups: PoolSource[]
  recommended: boolean
  scoreText: string
}

export interface PoolPricing {
  priceOf: (reward: RelicReward) => number
  ducatsOf: (reward: RelicReward) => number
  ducatPlatRatio: (reward: RelicReward) => number
  chanceAt: (reward: RelicReward, refinement: string) => number
}

export interface PoolInput {
  /** The members with a relic. */
  members: readonly Pick<RoomMember, 'name' | 'relic' | 'refinement' | 'dropName'>[]
  /** Every member with a relic has reported a drop. */
  final: boolean
  mode: string | undefined
  relicByName: (name: string) => RelicRecord | undefined
  pricing: PoolPricing
}

type PoolMember = PoolInput['members'][number]

const sourceLabel = (m: PoolMember) => `${m.name} · ${m.relic} · ${m.refinement || DEFAULT_REFINEMENT}`

function groupSources(sources: readonly PoolSource[]): PoolSource[] {
  const groups = new Map<string, PoolSource>()
  for (const source of sources) {
    const group = groups.get(source.label)
    if (group) group.count += 1
    else groups.set(source.label, { ...source })
  }
  return [...groups.values()]
}

function valueIn(mode: string | undefined, row: PoolRow): number {
  if (mode === 'ducats') return row.ducats
  if (mode === 'ratio') return row.ratio
  return row.price
}

function scoreTextIn(mode: string | undefined, row: PoolRow): string {
  if (mode === 'ducats') return `${row.ducats} 杜卡德金币`
  if (mode === 'ratio') return formatRatio(row.ratio)
  return formatPlat(row.price)
}

function newRow(key: string, reward: RelicReward): PoolRow {
  const tier = rarityTier(reward.rarity)
  return {
    key,
    name: reward.name,
    reward,
    tierCls: tier.cls,
    tierLabel: tier.label,
    price: 0,
    ducats: 0,
    ratio: 0,
    chance: 0,
    sources: [],
    sourceGroups: [],
    recommended: false,
    scoreText: '',
  }
}

export function buildRewardPool({ members, final, mode, relicByName, pricing }: PoolInput): PoolRow[] {
  const rows = new Map<string, PoolRow>()
  const add = (reward: RelicReward, label: string, chance: number | null) => {
    const key = compactKey(reward.name)
    const row = rows.get(key) ?? newRow(key, reward)
    rows.set(key, row)
    row.price = Math.max(row.price, pricing.priceOf(reward))
    row.ducats = Math.max(row.ducats, pricing.ducatsOf(reward))
    row.sources.push({ label, chance, count: 1 })
  }

  for (const member of members) {
    const rewards = relicByName(member.relic)?.rewards ?? []
    if (final) {
      const drop = rewards.find((reward) => reward.name === member.dropName || reward.nameEn === member.dropName)
      if (drop) add(drop, sourceLabel(member), null)
    } else {
      const refinement = member.refinement || DEFAULT_REFINEMENT
      for (const reward of rewards) add(reward, sourceLabel(member), pricing.chanceAt(reward, refinement))
    }
  }

  const sorted = [...rows.values()].map((row) => {
    row.chance = final ? 0 : 1 - row.sources.reduce((miss, source) => miss * (1 - (source.chance ?? 0)), 1)
    row.sourceGroups = groupSources(row.sources)
    row.ratio = pricing.ducatPlatRatio(row.reward)
    row.scoreText = scoreTextIn(mode, row)
    return row
  })
  // Array sort is stable: rows of equal value and price keep their order of creation.
  sorted.sort((a, b) => valueIn(mode, b) - valueIn(mode, a) || b.price - a.price)
  const first = sorted[0]
  if (first && final && (first.price > 0 || first.ducats > 0 || first.ratio > 0)) first.recommended = true
  return sorted
}

export interface PoolSummaryInput {
  rows: readonly PoolRow[]
  members: readonly Pick<RoomMember, 'dropName'>[]
  maxMembers: number | undefined
  final: boolean
  completed: boolean
  /** The quotes of the rows that have one. */
  quotes: readonly Quote[]
}

export interface PoolSummary {
  joined: string
  topPrice: string
  countLabel: string
  count: string
  pick: string
  status: string
}

export function marketNote(quotes: readonly Quote[]): string {
  const any = (status: string) => quotes.some((quote) => quote.status === status)
  if (any('refreshing')) return '行情后台更新中'
  if (any('error')) return quotes.some((quote) => quote.hasData) ? 'WM 暂不可用，保留旧数据' : 'WM 暂不可用'
  if (any('stale') || any('missing')) return '数据库旧数据，等待后台更新'
  if (quotes.length > 0 && quotes.every((quote) => quote.status === 'empty')) return '暂无市场报价'
  if (any('fresh')) return '数据库缓存'
  return ''
}

function statusLine({ members, final, completed }: PoolSummaryInput): string {
  if (members.length === 0) return '等待加入核桃'
  const reported = `${members.filter((m) => m.dropName).length}/${members.length}`
  if (final && completed) return `最终推荐 · 实际出货 ${reported}`
  if (final) return `实际出货 ${reported} · 可按规则选择`
  return `理论奖励池 · 已录入出货 ${reported}`
}

export function poolSummary(input: PoolSummaryInput): PoolSummary {
  const { rows, members, maxMembers, final, completed, quotes } = input
  const note = marketNote(quotes)
  let pick = '等待录入'
  if (final && rows.length) pick = rows[0].name
  else if (members.length) pick = '等待实际出货'
  return {
    joined: `${members.length} / ${maxMembers ?? 4}`,
    topPrice: rows.length ? formatPlat(Math.max(0, ...rows.map((row) => row.price))) : '--',
    countLabel: final ? (completed ? '最终推荐' : '可选奖励') : '潜在奖励',
    count: `${rows.length} 项`,
    pick,
    status: note ? `${statusLine(input)} · ${note}` : statusLine(input),
  }
}
