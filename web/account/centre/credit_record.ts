// The own moderation record as the credit card reads it: every member optional on the wire,
// every one given a value here.
import type { ModerationRecord } from '../../team/room_types'

export interface LedgerRow {
  delta: number
  reason: string
  createdAt: string
}

export interface PenaltyRow {
  id: string
  action: string
  reason: string
  endsAt: string
}

export interface ReportRow {
  id: string
  targetName: string
  status: string
  createdAt: string
}

export interface CreditRecord {
  score: number
  ledger: LedgerRow[]
  penalties: PenaltyRow[]
  reports: ReportRow[]
  /** The appeal status by penalty id. */
  appeals: Record<string, string>
  plus: number
  minus: number
}

const text = (value: unknown): string => (value === undefined || value === null ? '' : String(value))
const count = (value: unknown): number => (Number.isFinite(Number(value)) ? Number(value) : 0)

export function creditRecordOf(record: ModerationRecord | null | undefined): CreditRecord {
  return {
    score: count(record?.credit?.score),
    ledger: (record?.credit?.ledger ?? []).map((entry) => ({
      delta: count(entry.delta),
      reason: text(entry.reason),
      createdAt: text(entry.created_at),
    })),
    penalties: (record?.penalties ?? []).map((penalty) => ({
      id: text(penalty.id),
      action: text(penalty.action),
      reason: text(penalty.reason),
      endsAt: text(penalty.ends_at),
    })),
    reports: (record?.reports ?? []).map((report) => ({
      id: text(report.id),
      targetName: text(report.target_name),
      status: text(report.status),
      createdAt: text(report.created_at),
    })),
    appeals: Object.fromEntries((record?.appeals ?? []).map((appeal) => [text(appeal.action_id), text(appeal.status)])),
    plus: count(record?.ratings?.plus),
    minus: count(record?.ratings?.minus),
  }
}

/** A ledger change as the list shows it: "+" before a gain. */
export const signedDelta = (delta: number): string => (delta > 0 ? `+${delta}` : String(delta))
