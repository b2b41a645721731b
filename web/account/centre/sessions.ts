// The list of signed-in devices as the sessions card shows it.
import type { SessionAnswer } from '../account_api'

export interface SessionRow {
  id: string
  device: string
  createdAt: string
  lastSeenAt: string
  current: boolean
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '')

export function normalizeSessions(answer: { sessions?: SessionAnswer[] } | null | undefined): SessionRow[] {
  return (answer?.sessions ?? []).map((session) => ({
    id: String(session.id ?? ''),
    device: text(session.device) || '未知设备',
    createdAt: text(session.createdAt),
    lastSeenAt: text(session.lastSeenAt),
    current: session.current === true,
  }))
}
