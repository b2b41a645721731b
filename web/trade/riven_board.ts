// What the riven board shows of its list: which listings stay on it, the family picker's entries
// and texts, each card's entry delay, the seller's presence and the words at a card's foot.
import { familyZhName, listingGroup, listingStatusLabel, type RivenListing } from './riven_estimate'

export type BoardMode = 'public' | 'mine' | 'profile'

export interface BoardFamily {
  key: string
  name: string
  count: number
}

export const EMPTY_TEXTS: Readonly<Record<BoardMode, string>> = {
  mine: '你还没有紫卡挂单——去紫卡分析页点「一键上架集市」',
  profile: '该玩家暂无紫卡挂单',
  public: '暂无紫卡挂单——紫卡区仅收一口价卖单',
}

export const LISTING_GONE = '挂单不存在或已完结'

/** Done and withdrawn listings leave the board. */
export function onBoard(listing: RivenListing): boolean {
  const group = listingGroup(listing.status)
  return group === 'open' || group === 'claimed'
}

export function boardFamilies(listings: readonly RivenListing[]): BoardFamily[] {
  const counts = new Map<string, number>()
  for (const listing of listings) counts.set(listing.weaponFamily, (counts.get(listing.weaponFamily) ?? 0) + 1)
  return [...counts].map(([key, count]) => ({ key, name: familyZhName(key), count })).sort((a, b) => a.name.localeCompare(b.name, 'zh'))
}

/** The families whose Chinese name or key holds the typed text, in any case. */
export function matchingFamilies(families: readonly BoardFamily[], typed: string): BoardFamily[] {
  const text = typed.trim().toLowerCase()
  if (!text) return [...families]
  return families.filter((family) => family.name.toLowerCase().includes(text) || family.key.toLowerCase().includes(text))
}

/** The closed picker's text: all families with the total, or the picked one with its count. */
export function familyPickerText(families: readonly BoardFamily[], picked: string, total: number): string {
  const family = picked ? families.find((entry) => entry.key === picked) : undefined
  return family ? `${family.name}（${family.count}）` : `全部族（${total}）`
}

export function cardDelayMs(index: number, mode: BoardMode): number {
  return (mode === 'public' ? 130 : 0) + Math.min(index, 14) * 40
}

const PRESENCES = ['online', 'busy', 'away', 'offline']

/** The seller's presence; offline when the listing does not say. */
export function sellerPresence(listing: RivenListing): string {
  return PRESENCES.includes(listing.seller_presence) ? listing.seller_presence : 'offline'
}

export type CardFoot = { claim: true; offline: boolean } | { claim: false; text: string }

/** The foot of a card: the claim button for someone else's open listing, else what the listing is. */
export function cardFoot(listing: RivenListing, mine: boolean): CardFoot {
  const group = listingGroup(listing.status)
  if (group === 'open')
    return mine ? { claim: false, text: '我的挂单 · 点开管理' } : { claim: true, offline: sellerPresence(listing) === 'offline' }
  if (group === 'claimed') return { claim: false, text: mine ? '已被认领 · 待交付' : '已被认领' }
  return { claim: false, text: `${listingStatusLabel(listing.status)} · 点开查看` }
}
