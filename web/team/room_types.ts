// The records the service sends about rooms, as the pages read them.
import type { RecordId } from '../account/record_id'
import type { RecommendMode } from './vocab'

export type RoundState = 'idle' | 'running' | 'completed'

export interface Room {
  id: RecordId
  code: string
  name: string
  kind?: string
  era: string
  hostUserId: RecordId
  maxMembers?: number
  roundState?: RoundState
  roundNumber?: number
  roundStartedAt?: string | null
  roundFinishedAt?: string | null
  createdAt?: string
  recommendMode?: RecommendMode
  requiredRoles?: string[]
  chatMutedAll?: boolean
  isPublic?: boolean
  joinLocked?: boolean
  friendBypass?: boolean
  hasPassword?: boolean
}

export interface RoomMember {
  userId: RecordId
  name: string
  slot: number
  relic: string
  refinement: string
  dropName: string
  role: string
  chatMuted?: boolean
  manualStatus?: string
  lastSeenAt?: string | null
  ingame?: boolean
  away?: boolean
  creditBadge?: 'good' | 'fair' | 'poor'
  title?: { displayName?: string; color?: string } | null
}

export interface RoomState {
  room?: Room
  members?: RoomMember[]
  observing?: boolean
  serverNow?: string
  hidden?: RecordId[]
}

export interface RoomChatMessage {
  id: RecordId
  userId: RecordId
  name?: string
  username?: string
  body?: string
  text?: string
  createdAt: string
  title?: { displayName?: string; color?: string } | null
}

export interface SystemLine {
  id: string
  body: string
  createdAt: string
}

export interface RecentLeaver {
  userId: string
  name: string
}

export interface LobbyRoom {
  code: string
  name: string
  era: string
  kind?: string
  roundState?: RoundState
  roundNumber?: number
  memberCount: number
  maxMembers?: number
  hasPassword?: boolean
  joinLocked?: boolean
  roles?: { slot: number; required: string; filled: boolean }[]
  isMine?: boolean
}

export interface LobbyAnswer {
  rooms?: LobbyRoom[]
  myRoom?: { code: string } | null
}

export interface JoinCheck {
  exists: boolean
  joined: boolean
  joinLocked: boolean
  full: boolean
  hasPassword: boolean
  lockedUntilMs?: number
  name?: string
}

export interface CreateRoomBody {
  name: string
  kind: string
  era: string
  isPublic: boolean
  lockJoin: boolean
  maxMembers?: number
  password?: string
}

export type SlotBody = { relic: string } | { refinement: string } | { dropName: string } | { role: string }

export interface RoomSettingsBody {
  name?: string
  era?: string
  kind?: string
  isPublic?: boolean
  joinLocked?: boolean
  friendBypass?: boolean
  password?: string
  recommendMode?: string
}

export interface ChatPage {
  messages?: RoomChatMessage[]
  full?: boolean
}

export interface FiledReport {
  id?: unknown
  target_id?: unknown
  target_name?: unknown
  status?: unknown
  created_at?: unknown
}

export interface LedgerEntry {
  delta?: unknown
  reason?: unknown
  created_at?: unknown
}

export interface Penalty {
  id?: unknown
  action?: unknown
  reason?: unknown
  ends_at?: unknown
}

/** The own moderation record: credit, penalties in force, appeals, filed reports, ratings. */
export interface ModerationRecord {
  credit?: { score?: unknown; ledger?: LedgerEntry[] }
  penalties?: Penalty[]
  appeals?: { action_id?: unknown; status?: unknown }[]
  reports?: FiledReport[]
  ratings?: { plus?: unknown; minus?: unknown }
  ratingsToday?: { items?: { rated_id?: unknown; score?: unknown }[] }
  security?: { ipChangedAt?: unknown }
}

export interface BlockedUser {
  id: RecordId
  username: string
  created_at: string
}

export interface BlockList {
  limit: number
  items: BlockedUser[]
}
