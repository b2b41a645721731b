// The suggested price band of a riven: a base from the family's open listings (or a general
// band), scaled by how much the community wants its stats, its grade and its disposition, pulled
// towards the most similar listings and past estimates. Missing data never fails the estimate.
import { clamp, mean, trueMedian } from './riven_expect'
import { fetchFamilyListings, type ComparedTrait, type FamilyListing } from './family_listings'
import { gradeRiven, type GradeInputLine } from './riven_grade'
import { isGradeLetter, type GradeLetter } from './riven_shape'
import { RIVEN_STATS, statByTag, type RivenStat } from './riven_stats'
import { loadRivenMeta, loadRivenWeapons, metaOfFamily, type RivenMetaEntry, type RivenWeapon } from './riven_weapons'

export interface EstimateTrait {
  tag: string
  zh?: string
  value: number | null
  neg: boolean
}

export interface RivenEstimateInput {
  weaponSlug?: string
  weaponFamily?: string
  traits: readonly EstimateTrait[]
  rank?: number
  grade?: string
  score?: number
  polarity?: string
  rolls?: number
  dispo?: number
  /** The listing being estimated, left out of its family's listings. */
  listingId?: string
}

export interface RivenPriceEstimate {
  low: number | null
  high: number | null
  basis: string[]
  confidence: 'high' | 'mid' | 'low'
}

export const GRADE_FACTORS: Readonly<Record<GradeLetter, number>> = { 'S+': 2.4, S: 1.9, A: 1.45, B: 1.05, C: 0.7, D: 0.45 }

const FALLBACK_LOW = 80
const FALLBACK_HIGH = 280
const SIMILAR_ENOUGH = 0.25
const MAX_COMPARABLES = 3
const HISTORY_WEIGHT = 0.15
const HALF_WIDTH = { high: 0.22, mid: 0.4 }
// A text character of the reasons, not an icon: escaped so the pages' icon-glyph check stays strict.
const ARROW = '\u2192'

function resolveStat(trait: EstimateTrait): RivenStat | null {
  const named = (text: string) =>
    RIVEN_STATS.find((stat) => [stat.zh, stat.meleeZh, stat.en, ...(stat.aliases ?? [])].includes(text)) ?? null
  return statByTag(trait.tag) ?? named(trait.tag) ?? (trait.zh ? named(trait.zh) : null)
}

export function rivenSimilarity(mine: readonly ComparedTrait[], theirs: readonly ComparedTrait[]): number {
  const myPositives = mine.filter((trait) => !trait.neg)
  const myPositiveTags = new Set(myPositives.map((trait) => trait.tag))
  const shared = theirs.filter((trait) => !trait.neg && myPositiveTags.has(trait.tag))
  const closeness = shared.flatMap((trait) => {
    const own = myPositives.find((candidate) => candidate.tag === trait.tag)?.value
    if (own === null || own === undefined || trait.value === null) return []
    const [a, b] = [Math.abs(own), Math.abs(trait.value)]
    return a === 0 && b === 0 ? [] : [Math.min(a, b) / Math.max(a, b)]
  })
  const myNegativeTags = new Set(mine.filter((trait) => trait.neg).map((trait) => trait.tag))
  const bonus = theirs.some((trait) => trait.neg && myNegativeTags.has(trait.tag)) ? 0.05 : 0
  return Math.min(1, 0.7 * Math.min(1, shared.length / 3) + 0.3 * (closeness.length ? mean(closeness) : 0.5) + bonus)
}

interface Demand {
  factor: number
  text: string
}

function demandOf(lines: readonly GradeInputLine[], meta: RivenMetaEntry, family: string): Demand | null {
  const positives = lines.filter((line) => line.stat && !line.neg).map((line) => line.stat!.tag)
  if (positives.length === 0) return null
  const hits = positives.filter((tag) => meta.pos.includes(tag)).length
  const optional = positives.filter((tag) => !meta.pos.includes(tag) && meta.posOpt?.includes(tag)).length
  const accepted = lines.filter((line) => line.stat && line.neg && meta.neg.includes(line.stat.tag)).length
  const factor = Math.min(1.8, 0.6 + (0.9 * (hits + 0.5 * optional)) / positives.length + Math.min(0.15, 0.1 * accepted))
  const arrow = ` ${ARROW} 需求系数 ×${factor.toFixed(2)}`
  if (hits > 0 || optional > 0) {
    const extra = `${optional > 0 ? `，另 ${optional} 条落在可选位` : ''}${accepted > 0 ? `，负词条 ${accepted} 条落在安全负` : ''}`
    return { factor, text: `社区推荐词条 ${hits}/${positives.length} 命中（${family} 众包 wantedStats）${extra}${arrow}` }
  }
  const why = accepted > 0 ? `（负词条 ${accepted} 条落在安全负）` : '（正词条无一在推荐位）'
  return { factor, text: `社区不推荐组合——${family} 众包 wantedStats 零命中${why}${arrow}` }
}

function gradePart(input: RivenEstimateInput, weapon: RivenWeapon | null, lines: readonly GradeInputLine[], meta: RivenMetaEntry | null) {
  const own = weapon ? gradeRiven(weapon, lines, input.rank ?? 8, meta) : null
  if (weapon && own?.grade) {
    const factor = GRADE_FACTORS[own.grade]
    const text = `评级倾向：${own.grade} 级（${own.score} 分·${own.shape}）· 倾向 ${weapon.dispo.toFixed(2)} ${ARROW} 评级系数 ×${factor.toFixed(2)}`
    return { grade: own.grade, factor, text }
  }
  if (isGradeLetter(input.grade)) {
    const factor = GRADE_FACTORS[input.grade]
    const score = input.score === undefined || input.score === null ? '' : `·${input.score} 分`
    return { grade: input.grade, factor, text: `评级倾向：${input.grade} 级（外部传入${score}）${ARROW} 评级系数 ×${factor}` }
  }
  return { grade: null, factor: 1, text: weapon ? '词条不足/形态非法——评级缺失' : '武器未入库——评级与倾向缺失' }
}

interface Comparable {
  listing: FamilyListing
  similarity: number
}

function comparablesOf(listings: readonly FamilyListing[], mine: readonly ComparedTrait[]): Comparable[] {
  return listings
    .filter((listing) => (listing.price ?? 0) > 0)
    .map((listing) => ({ listing, similarity: rivenSimilarity(mine, listing.traits) }))
    .filter((entry) => entry.similarity >= SIMILAR_ENOUGH)
    .sort((a, b) => b.similarity - a.similarity || (a.listing.price ?? 0) - (b.listing.price ?? 0))
    .slice(0, MAX_COMPARABLES)
}

function noteOf(input: RivenEstimateInput): string | null {
  const parts = [input.polarity ? `极性 ${input.polarity}` : '', typeof input.rolls === 'number' ? `循环 ${input.rolls} 次` : ''].filter(
    Boolean,
  )
  return parts.length ? `附注：${parts.join(' · ')}（不进估价模型）` : null
}

export async function estimateRivenPrice(input: RivenEstimateInput): Promise<RivenPriceEstimate> {
  const [weapons, metaTable] = await Promise.all([loadRivenWeapons().catch(() => []), loadRivenMeta().catch(() => new Map())])
  const weapon =
    weapons.find((entry) => entry.slug === input.weaponSlug) ??
    weapons.find((entry) => input.weaponFamily && entry.family === input.weaponFamily) ??
    null
  const family = input.weaponFamily || weapon?.family || ''
  const meta = family ? metaOfFamily(metaTable, family) : null
  const resolved = input.traits.map((trait) => ({ trait, stat: resolveStat(trait) }))
  const lines: GradeInputLine[] = resolved.map(({ trait, stat }) => ({ stat, value: trait.value, neg: trait.neg }))
  const mine: ComparedTrait[] = resolved.map(({ trait, stat }) => ({ tag: stat?.tag ?? trait.tag, value: trait.value, neg: trait.neg }))
  const basis: string[] = []

  const demand = meta ? demandOf(lines, meta, family) : null
  if (demand) basis.push(demand.text)
  if (!meta) basis.push(`${family || '该武器'} 无社区推荐表——热需数据缺失`)
  const grading = gradePart(input, weapon, lines, meta)
  basis.push(grading.text)

  const listings = family ? await fetchFamilyListings(family, input.listingId) : []
  const familyPrices = listings.flatMap((listing) => ((listing.price ?? 0) > 0 ? [listing.price!] : []))
  const comparables = comparablesOf(listings, mine)
  const similarity = mean(comparables.map((entry) => entry.similarity))
  const anchor = trueMedian(comparables.map((entry) => entry.listing.price!))
  if (familyPrices.length) basis.push(`族基准：同族在售 ${familyPrices.length} 单 · 中位价 ${Math.round(trueMedian(familyPrices))}p`)
  else basis.push(`无同族在售挂单——采用全服通行基准带 ${FALLBACK_LOW}~${FALLBACK_HIGH}p`)
  if (comparables.length)
    basis.push(`站内可比：top${comparables.length} 相似单中位 ${Math.round(anchor)}p（平均相似度 ${Math.round(similarity * 100)}%）`)
  else if (listings.length) basis.push('同族挂单词条均不相似——不纳入可比锚')
  const note = noteOf(input)
  if (note) basis.push(note)

  if (!comparables.length && !demand) return { low: null, high: null, basis: [...basis, '数据不足，自行定价'], confidence: 'low' }
  const confidence = comparables.length && demand && grading.grade ? 'high' : 'mid'

  const base = familyPrices.length ? trueMedian(familyPrices) : Math.sqrt(FALLBACK_LOW * FALLBACK_HIGH)
  const dispo = weapon?.dispo ?? input.dispo ?? 1
  const dispoFactor = familyPrices.length ? 1 : Math.max(0.3, dispo) ** 1.5
  const scaled = base * clamp((demand?.factor ?? 1) * grading.factor * dispoFactor, 0.25, 4)
  const weight = clamp(0.5 + 0.4 * similarity, 0.5, 0.9)
  let price = comparables.length ? anchor ** weight * scaled ** (1 - weight) : scaled

  const pool = comparables.length ? comparables.map((entry) => entry.listing) : listings
  const estimated = pool.filter((listing) => listing.estLow !== null && listing.estHigh !== null && listing.estHigh > listing.estLow)
  if (estimated.length) {
    const low = trueMedian(estimated.map((listing) => listing.estLow!))
    const high = trueMedian(estimated.map((listing) => listing.estHigh!))
    price = price ** (1 - HISTORY_WEIGHT) * Math.sqrt(low * high) ** HISTORY_WEIGHT
    basis.push(`历史估价快照 ${Math.round(low)}~${Math.round(high)}p 已参考`)
  }

  price = clamp(price, 1, 99999)
  const half = HALF_WIDTH[confidence]
  const low = Math.max(1, Math.floor(price * (1 - half)))
  const high = Math.min(99999, Math.max(low + 1, Math.ceil(price * (1 + half))))
  const band = `建议价带 ${low}~${high}p（${confidence === 'high' ? '高置信' : '中置信'}·半宽 ±${Math.round(half * 100)}%，仅作挂牌参考）`
  return { low, high, basis: [band, ...basis], confidence }
}
