// The record of settled rounds as the service sends it: a room's rounds with every member's
// drop, the user's own picks among them, and the user's run record over all rooms.
import type { RecordId } from '../../account/record_id'

/** 稀有, 罕见 or 普通; empty when the relic tables do not list the drop. */
export type Tier = string

export interface RoundDrop {
  slot?: number
  userId: RecordId
  name: string
  relic: string
  refinement: string
  /** Empty when the member reported none. */
  drop: string
  tier: Tier
}

export interface RoomRound {
  roundNumber: number
  finishedAt: string
  drops: RoundDrop[]
}

export interface DropSelection {
  roundNumber: number
  itemName: string
  slot?: number
  stocked: boolean
}

export interface TierTotals {
  gold: number
  silver: number
  copper: number
}

export interface RoomHistory {
  /** Only in the run record's detail. */
  roomId?: RecordId
  rounds: RoomRound[]
  totals?: Partial<TierTotals>
  selections?: DropSelection[]
}

export interface RunStats {
  rooms: number
  rounds: number
  drops: number
  gold: number
  silver: number
  bronze: number
  radiant: number
}

export interface RelicUse {
  relic: string
  n: number
  gold: number
}

export interface RecordRoom extends TierTotals {
  id: RecordId
  name: string
  at: string
  rounds: number
  drops: number
  pending: number
  /** Set by the page: the picks the last one-click stocking found open. */
  picked?: number
}

export interface RunRecord {
  stats?: RunStats
  topRelics?: RelicUse[]
  rooms?: RecordRoom[]
}

export interface SelectionsAnswer {
  selections?: DropSelection[]
}

export interface StockAnswer {
  count?: number
}
