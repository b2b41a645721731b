// The riven market's records and the rules every riven board shares: how a service answer
// becomes a list, what a listing's weapon, family name, grade, status and the viewer's part
// in it are, the board's sort orders and its figures.
import { gradeRiven, type GradeInputLine } from '../riven/riven_grade'
import { RIVEN_POLARITIES, traitText, type RivenTrait } from '../riven/riven_listing'
import { isGradeLetter, type GradeLetter } from '../riven/riven_shape'
import { statByTag, type RivenStat } from '../riven/riven_stats'
import { familyChineseName, rivenWeapons, type RivenWeapon } from '../riven/riven_weapons'
import type { Presence } from './trade_types'

export { RIVEN_POLARITIES, traitText, type RivenTrait }

export type RivenListingStatus = 'open' | 'claimed' | 'matched' | 'done' | 'cancelled' | 'closed'

/** A riven on the market, as the service sends it. */
export interface RivenListing {
  id: string
  weaponSlug: string
  weaponFamily: string
  traits: RivenTrait[]
  polarity: string
  rank: number | null
  maxRank: number | null
  rolls: number | null
  price: number
  seller_id: string
  seller_name: string
  seller_presence: Presence | string
  /** The claimer: older answers name it `claimed_by`. */
  claimer_id?: string | null
  claimed_by?: string | null
  claimer_name?: string | null
  status: RivenListingStatus | string
  created_at: string
  /** When an unconfirmed claim settles as a deal. */
  matched_until?: string | null
  grade?: string | null
  est_low?: number | null
  est_high?: number | null
}

export interface RivenDeal {
  weaponSlug: string
  weaponFamily: string
  price: number
  at: string
  role: 'sold' | 'bought'
  /** A name, or "***" when hidden. */
  counterparty: string
}

/** A riven claim undone without a deal. */
export interface RivenFlake {
  id: string
  listingId: string
  weaponSlug: string
  weaponFamily: string
  traits: RivenTrait[]
  price: number
  /** "seller" when the seller withdrew; anything else means the claimer released. */
  flakedBy: string
  seller: { id: string; name: string }
  taker: { id: string; name: string }
  matchedAt: string
  at: string
}

/** The signed-in user's listings with their riven deals and flakes. */
export interface RivenMine {
  items: RivenListing[]
  deals: RivenDeal[]
  flakes: RivenFlake[]
}

export type ListingSortKey = 'new' | 'price-asc' | 'price-desc' | 'grade' | 'presence'

// A text character of the labels, not an icon: escaped so the pages' icon-glyph check stays strict.
const ARROW = '\u2192'

export const LISTING_SORTS: readonly { key: ListingSortKey; label: string }[] = [
  { key: 'new', label: '最新上架' },
  { key: 'price-asc', label: `价格 低${ARROW}高` },
  { key: 'price-desc', label: `价格 高${ARROW}低` },
  { key: 'grade', label: '评级优先' },
  { key: 'presence', label: '在线优先' },
]

export type ListingGroup = 'open' | 'claimed' | 'done' | 'closed'

export interface BoardStats {
  open: number
  today: number
  fams: number
}

type Fields = Record<string, unknown>

const isObject = (value: unknown): value is Fields => typeof value === 'object' && value !== null && !Array.isArray(value)

/** The listings of an answer: the answer when it is a list, else the list it holds. */
export function listingArray(answer: unknown): RivenListing[] {
  if (Array.isArray(answer)) return answer as RivenListing[]
  if (!isObject(answer)) return []
  const list = ['items', 'listings', 'rows'].map((name) => answer[name]).find(Array.isArray)
  return (list ?? []) as RivenListing[]
}

export function listingWeapon(listing: Pick<RivenListing, 'weaponSlug' | 'weaponFamily'>): RivenWeapon | null {
  return (
    rivenWeapons.find((weapon) => weapon.slug === listing.weaponSlug) ??
    rivenWeapons.find((weapon) => weapon.family === listing.weaponFamily) ??
    null
  )
}

export function familyZhName(family: string): string {
  return familyChineseName(rivenWeapons, family)
}

// A stat this build does not know still counts when the listing names it: as a harmless,
// middling stat that no class can roll.
function traitStat(trait: RivenTrait): RivenStat | null {
  const known = statByTag(trait.tag)
  if (known) return known
  return trait.zh ? { tag: trait.tag, zh: trait.zh, en: trait.tag, tier: 'C', neg: 'harmless', bases: {} } : null
}

/** The listing's stored grade, else the one graded here at full rank, else none. */
export function listingGrade(listing: RivenListing): GradeLetter | null {
  if (isGradeLetter(listing.grade)) return listing.grade
  const weapon = listingWeapon(listing)
  const traits = listing.traits ?? []
  if (!weapon || traits.length === 0) return null
  const lines: GradeInputLine[] = traits.map((trait) => ({
    stat: traitStat(trait),
    value: trait.value,
    neg: trait.neg,
    locked: trait.spliced === true,
  }))
  return gradeRiven(weapon, lines, 8).grade
}

export function listingGroup(status: string | null | undefined): ListingGroup {
  if (status === 'claimed' || status === 'matched') return 'claimed'
  if (status === 'done') return 'done'
  if (status === 'cancelled' || status === 'closed') return 'closed'
  return 'open'
}

const STATUS_LABELS: Readonly<Record<ListingGroup, string>> = { open: '在挂', claimed: '已被认领', done: '已成交', closed: '已撤下' }

export function listingStatusLabel(status: string | null | undefined): string {
  return STATUS_LABELS[listingGroup(status)]
}

export type ListingRole = 'seller' | 'claimer'

export function listingRole(listing: RivenListing, userId: string | number | null | undefined): ListingRole | null {
  if (userId === null || userId === undefined || userId === '') return null
  const me = String(userId)
  if (String(listing.seller_id) === me) return 'seller'
  const claimer = listing.claimer_id ?? listing.claimed_by
  return claimer !== null && claimer !== undefined && String(claimer) === me ? 'claimer' : null
}

export function rivenPolarity(key: string | null | undefined) {
  return RIVEN_POLARITIES.find((polarity) => polarity.key === key) ?? null
}

const STATUS_RANKS: Readonly<Record<ListingGroup, number>> = { open: 2, claimed: 1, done: 0, closed: 0 }
const GRADE_RANKS: Readonly<Record<GradeLetter, number>> = { 'S+': 6, S: 5, A: 4, B: 3, C: 2, D: 1 }
const PRESENCE_RANKS: Readonly<Record<string, number>> = { online: 3, busy: 2, away: 1 }

const statusRank = (listing: RivenListing) => STATUS_RANKS[listingGroup(listing.status)]
const presenceRank = (listing: RivenListing) => PRESENCE_RANKS[listing.seller_presence] ?? 0
function gradeRank(listing: RivenListing): number {
  const grade = listingGrade(listing)
  return grade ? GRADE_RANKS[grade] : 0
}

function createdMs(listing: RivenListing): number {
  const ms = new Date(listing.created_at).getTime()
  return Number.isFinite(ms) ? ms : 0
}

// Each listing's ranks are worked out once per sort: a grade may have to be computed.
interface Ranked {
  listing: RivenListing
  status: number
  grade: number
  presence: number
  created: number
}

type Compare = (a: Ranked, b: Ranked) => number

const BY_KEY: Readonly<Record<ListingSortKey, Compare>> = {
  new: (a, b) => b.created - a.created,
  'price-asc': (a, b) => a.listing.price - b.listing.price,
  'price-desc': (a, b) => b.listing.price - a.listing.price,
  grade: (a, b) => b.grade - a.grade || b.listing.price - a.listing.price,
  presence: (a, b) => b.presence - a.presence,
}

/** A sorted copy: open before claimed before the rest, then the key, then presence and age. */
export function sortListings(listings: readonly RivenListing[], key: string): RivenListing[] {
  const byKey = LISTING_SORTS.some((sort) => sort.key === key) ? BY_KEY[key as ListingSortKey] : BY_KEY.new
  const ranked = listings.map((listing) => ({
    listing,
    status: statusRank(listing),
    grade: key === 'grade' ? gradeRank(listing) : 0,
    presence: presenceRank(listing),
    created: createdMs(listing),
  }))
  ranked.sort((a, b) => b.status - a.status || byKey(a, b) || b.presence - a.presence || b.created - a.created)
  return ranked.map((entry) => entry.listing)
}

function localMidnight(now: Date): number {
  return new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime()
}

export function listingBoardStats(listings: readonly RivenListing[], now: Date = new Date()): BoardStats {
  const midnight = localMidnight(now)
  return {
    open: listings.filter((listing) => listing.status === 'open').length,
    today: listings.filter((listing) => createdMs(listing) >= midnight).length,
    fams: new Set(listings.map((listing) => listing.weaponFamily)).size,
  }
}
