// The records of the staff service as the console reads them. Ids are text on the wire; times
// are ISO 8601 texts (with their offset), or empty / null when unset.
import type { RecordId } from '../account/record_id'

export type Time = string | null

/** One day's count of a trend series. */
export interface DayCount {
  n: number
}

export interface OverviewTodoReport {
  id: RecordId
  category: string
  target_name: string | null
  endorsement_count: number
  created_at: Time
}

export interface OverviewTodoAppeal {
  id: RecordId
  action: string
  user_name: string | null
  created_at: Time
}

export interface AdminOverview {
  days: number | string
  kpis: { pendingReports: number; activePenalties: number; pendingAppeals: number; totalUsers: number }
  series: { reports: DayCount[]; penalties: DayCount[]; users: DayCount[]; rooms: DayCount[] }
  todo: { reports: OverviewTodoReport[]; appeals: OverviewTodoAppeal[] }
  topTargets: { target_id: RecordId; username: string | null; n: number }[]
}

export interface ChatEvidence {
  body: string
  author: string
  context?: { author: string; body: string }[]
}

export interface BuildEvidence {
  code: string
  title: string
  slotsSummary: string
  description: string
}

export interface HistoryEvidence {
  room_code: string
  round_number: number
  round_finished_at: Time
  member_name: string
  user_id: RecordId
  relic: string | null
  refinement: string | null
  drop_name: string | null
}

export interface ReportEvidence {
  chatMessage?: ChatEvidence
  build?: BuildEvidence
  history?: HistoryEvidence[]
}

export interface AdminReport {
  id: RecordId
  category: string
  status: string
  detail: string | null
  target_id: RecordId
  target_name: string | null
  target_email: string | null
  reporter_id: RecordId | null
  reporter_name: string | null
  created_at: Time
  decided_at: Time
  endorsement_count: number
  multiReport: boolean
  targetStats: { filed30d: number; supporters30d: number; pending: number }
  /** An object, or the JSON text of one, as the filer sent it. */
  evidence: ReportEvidence | string | null
}

export interface AdminPenalty {
  id: RecordId
  action: string
  reason: string | null
  target_id: RecordId
  target_name: string | null
  target_email: string | null
  starts_at: Time
  ends_at: Time
  lifted_at: Time
  created_at: Time
}

export interface AdminAppeal {
  id: RecordId
  action: string
  status: string
  reason: string | null
  penalty_reason: string | null
  user_id: RecordId
  user_name: string | null
  user_email: string | null
  starts_at: Time
  ends_at: Time
  created_at: Time
  decided_at: Time
}

export interface ThreadMessage {
  id: RecordId
  from: RecordId
  name: string
  at: Time
  body: string
  recalled?: boolean
}

export interface ReportThread {
  targetId: RecordId
  dm: ThreadMessage[]
  room: ThreadMessage[]
}

export interface UserTitleTag {
  displayName: string
  color: string
  key?: string
}

/** A user of the directory and of the search. */
export interface AdminUser {
  id: RecordId
  uid: number | null
  username: string | null
  email: string | null
  role?: string
  title?: UserTitleTag | string | null
  creditScore?: number
  /** The credit score as the directory lists it. */
  credit?: number
  disabled_at?: Time
  created_at?: Time
}

export interface AdminUserProfile {
  user: {
    id: RecordId
    uid: number | null
    username: string | null
    email: string | null
    role: string
    created_at: Time
    disabled_at: Time
  }
  title: UserTitleTag | null
  credit: { score: number; ledger: { delta: number; reason: string; created_at: Time }[] }
  penalties: AdminPenalty[]
  appeals: AdminAppeal[]
  ratings: { plus: number; minus: number }
  reportStats: { filed30d: number; supporters30d: number; pending: number; actioned30d: number }
  reportsAgainst: AdminReport[]
  reportsFiled: AdminReport[]
  blocksAsBlocker: { id: RecordId; username: string | null; created_at: Time }[]
  blocksAsBlocked: { id: RecordId; username: string | null; created_at: Time }[]
  rooms: { id: RecordId; code: string; name: string; is_host: boolean; closed_at: Time; created_at: Time }[]
  history: {
    room_code: string
    room_name: string
    round_number: number
    drop_name: string | null
    tier: string | null
    round_finished_at: Time
  }[]
  alt: { shared: { id: RecordId; username: string | null; email: string | null; created_at: Time }[] }
}

export type ReportDecision =
  | { reportId: RecordId; decision: 'actioned'; penalty: { action: string; days: string; reason: string } }
  | { reportId: RecordId; decision: 'dismissed'; penalty?: { penalizeReporter: true } }

export interface ApplyPenaltyBody {
  targetId: RecordId
  action: string
  /** Whole days as typed; empty = permanent. */
  days: string
  reason: string
  reportIds: RecordId[]
}

export type AppealDecision = 'upheld' | 'reduced' | 'revoked'

export interface FeedbackItem {
  id: RecordId
  kind: string
  status: string
  content: string
  image?: string | null
  username: string | null
  created_at: Time
  handler_name: string | null
  handled_at: Time
}

export interface AdminAnnouncement {
  id: RecordId
  title: string
  body: string
  type: string
  pinned: boolean
  published: boolean
  starts_at: Time
  ends_at: Time
  created_at: Time
  updated_at: Time
  read_count?: number
  reads?: number
  seen_count?: number
}

/** An announcement as the editor sends it; the times are ISO 8601 with their offset, or empty. */
export interface AnnouncementBody {
  title: string
  body: string
  type: string
  pinned: boolean
  published: boolean
  startsAt: string
  endsAt: string
}

export interface AdminTitle {
  id: RecordId
  displayName: string
  color: string
  members: number
}

/** The settings as the service answers them: the mail password never leaves it, only whether one is stored. */
export interface ServiceSettings {
  smtpHost: string
  smtpPort: number
  smtpUser: string
  smtpPassSet: boolean
  smtpFrom: string
  warframeSyncUrl: string
}

/** The settings as the console writes them: an empty password keeps the stored one. */
export interface SettingsBody {
  smtpHost: string
  smtpPort: number
  smtpUser: string
  smtpPass: string
  smtpFrom: string
  warframeSyncUrl: string
}

export interface AliasEntry {
  alias: string
  target: string
}
