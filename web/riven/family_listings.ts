// The open listings of a weapon family as the price estimate compares them. The market's
// answer is read loosely: older listings name their members differently, and one listing that
// cannot be read must not cost the estimate the others.
import { rivenApi } from './riven_api'

export interface ComparedTrait {
  tag: string
  value: number | null
  neg: boolean
}

export interface FamilyListing {
  /** The listing's id as text, "" when the entry has none. */
  id: string
  price: number | null
  traits: ComparedTrait[]
  estLow: number | null
  estHigh: number | null
}

type Fields = Record<string, unknown>

const isObject = (value: unknown): value is Fields => typeof value === 'object' && value !== null && !Array.isArray(value)

/** A finite number, or a numeric text that is not blank; else null. */
function numberOf(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null
  if (typeof value !== 'string' || value.trim() === '') return null
  const parsed = Number(value)
  return Number.isFinite(parsed) ? parsed : null
}

function firstPresent(fields: Fields, names: readonly string[]): unknown {
  return names.map((name) => fields[name]).find((value) => value !== undefined && value !== null)
}

function nested(fields: Fields, name: string, member: string): unknown {
  const holder = fields[name]
  return isObject(holder) ? holder[member] : undefined
}

function traitOf(entry: unknown): ComparedTrait | null {
  if (typeof entry === 'string') return entry === '' ? null : { tag: entry, value: null, neg: false }
  if (!isObject(entry)) return null
  const tag = firstPresent(entry, ['tag', 'stat', 'name'])
  if (typeof tag !== 'string' || tag === '') return null
  const value = numberOf(firstPresent(entry, ['value', 'val', 'v']))
  const flag = firstPresent(entry, ['neg', 'is_neg', 'negative'])
  return { tag, value, neg: flag !== undefined ? Boolean(flag) : value !== null && value < 0 }
}

function listingOf(entry: Fields): FamilyListing | null {
  const traits = firstPresent(entry, ['traits', 'stats', 'lines', 'attrs'])
  const id = entry.id
  const listing = {
    id: typeof id === 'string' || typeof id === 'number' ? String(id) : '',
    price: numberOf(firstPresent(entry, ['price', 'plat', 'plat_eq', 'platEq', 'ask'])),
    traits: Array.isArray(traits) ? traits.flatMap((trait) => traitOf(trait) ?? []) : [],
    estLow: numberOf(firstPresent(entry, ['est_low', 'estLow']) ?? nested(entry, 'est', 'low')),
    estHigh: numberOf(firstPresent(entry, ['est_high', 'estHigh']) ?? nested(entry, 'est', 'high')),
  }
  return listing.price === null && listing.estLow === null && listing.traits.length === 0 ? null : listing
}

/** The entries of a list answer: the list itself, or the list an object holds. */
export function listingEntries(answer: unknown): unknown[] {
  if (Array.isArray(answer)) return answer
  if (!isObject(answer)) return []
  const list = ['items', 'listings', 'rows', 'data'].map((name) => answer[name]).find(Array.isArray)
  return list ?? []
}

/** The family's open listings, without the one being estimated (its own price must not anchor its estimate). */
export async function fetchFamilyListings(family: string, exceptId = ''): Promise<FamilyListing[]> {
  try {
    const answer = await rivenApi.list({ family, status: 'open' })
    const listings = listingEntries(answer).flatMap((entry) => (isObject(entry) ? (listingOf(entry) ?? []) : []))
    return exceptId ? listings.filter((listing) => listing.id !== exceptId) : listings
  } catch {
    return []
  }
}
