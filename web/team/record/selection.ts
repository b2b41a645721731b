// Which drops the user picked and stocked, as both record views read them. A pick names its
// round, its item and the seat it came from, so two members who took the same item are two
// drops, not one.
import type { RecordId } from '../../account/record_id'
import type { DropSelection, RoomHistory, RoundDrop } from './record_types'

export type SelectionState = 'none' | 'picked' | 'stocked'

/** The pick of that drop: same round and item and, when the drop has a seat, the same seat. */
export function selectionState(selections: readonly DropSelection[], roundNumber: number, itemName: string, slot?: number): SelectionState {
  const found = selections.find(
    (s) => s.roundNumber === roundNumber && s.itemName === itemName && (typeof slot !== 'number' || s.slot === slot),
  )
  if (!found) return 'none'
  return found.stocked ? 'stocked' : 'picked'
}

export function belongsTo(detail: RoomHistory | null | undefined, roomId: RecordId): detail is RoomHistory {
  return Boolean(detail) && detail?.roomId !== undefined && String(detail.roomId) === String(roomId)
}

const selectionsOf = (detail: RoomHistory) => detail.selections ?? []

export function recordSelectionState(
  detail: RoomHistory | null | undefined,
  roomId: RecordId,
  roundNumber: number,
  itemName: string,
  slot?: number,
): SelectionState {
  if (!belongsTo(detail, roomId)) return 'none'
  return selectionState(selectionsOf(detail), roundNumber, itemName, slot)
}

/** A round with a stocked pick is locked for picking. */
export function roundHasStock(detail: RoomHistory | null | undefined, roomId: RecordId, roundNumber: number): boolean {
  return belongsTo(detail, roomId) && selectionsOf(detail).some((s) => s.roundNumber === roundNumber && s.stocked)
}

/** How many rounds have no pick at all. */
export function unpickedRounds(detail: RoomHistory | null | undefined, roomId: RecordId): number {
  if (!belongsTo(detail, roomId)) return 0
  return detail.rounds.filter((round) => !selectionsOf(detail).some((s) => s.roundNumber === round.roundNumber)).length
}

/** How many picks wait to be stocked. */
export function pendingPicks(detail: RoomHistory | null | undefined, roomId: RecordId): number {
  return belongsTo(detail, roomId) ? selectionsOf(detail).filter((s) => !s.stocked).length : 0
}

export interface TierCounts {
  gold: number
  silver: number
  copper: number
}

export function tierCounts(drops: readonly RoundDrop[]): TierCounts {
  const count = (tier: string) => drops.filter((d) => d.tier === tier).length
  return { gold: count('稀有'), silver: count('罕见'), copper: count('普通') }
}

const TIER_BADGES: Record<string, string> = { 稀有: '稀有 · 金', 罕见: '罕见 · 银', 普通: '普通 · 铜' }
const TIER_MARKS: Record<string, string> = { 稀有: 'gold', 罕见: 'silver', 普通: 'bronze' }

/** The room panel's tier badge, empty for a drop without a tier. */
export function tierBadge(tier: string): string {
  return TIER_BADGES[tier] ?? ''
}

/** gold, silver or bronze; bronze for a missing tier, as the record page shows it. */
export function tierMark(tier: string): string {
  return TIER_MARKS[tier] ?? 'bronze'
}

/** Four seats: each takes the first drop of its seat, then the empty ones take the rest in order. */
export function seatDrops(drops: readonly RoundDrop[], seats = 4): (RoundDrop | null)[] {
  const placed: (RoundDrop | null)[] = Array.from({ length: seats }, () => null)
  const used = new Set<RoundDrop>()
  placed.forEach((_, seat) => {
    const own = drops.find((d) => d.slot === seat && !used.has(d))
    if (own) {
      placed[seat] = own
      used.add(own)
    }
  })
  const rest = drops.filter((d) => !used.has(d))
  return placed.map((drop) => drop ?? rest.shift() ?? null)
}
