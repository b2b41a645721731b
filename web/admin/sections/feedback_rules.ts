// The feedback inbox: kinds and statuses with their labels, the filters and counts the page
// shows, and the screenshot, shown only when it is an image carried in the item itself.
import type { BadgeColor } from '../admin_rules'

export type FeedbackKind = 'bug' | 'idea' | 'other'
export type FeedbackStatus = 'new' | 'resolved' | 'invalid'

export interface FeedbackFields {
  kind: string
  status: string
  image?: string | null
  handler_name?: string | null
  handled_at?: string | null
}

export const FEEDBACK_KINDS: { value: FeedbackKind; label: string; color: BadgeColor }[] = [
  { value: 'bug', label: '缺陷', color: 'danger' },
  { value: 'idea', label: '建议', color: 'gold' },
  { value: 'other', label: '其他', color: 'neutral' },
]

export const FEEDBACK_STATUSES: { value: FeedbackStatus; label: string; color: BadgeColor }[] = [
  { value: 'new', label: '待处理', color: 'neutral' },
  { value: 'resolved', label: '已处理', color: 'ok' },
  { value: 'invalid', label: '无效', color: 'neutral' },
]

export function kindLabel(kind: string): { label: string; color: BadgeColor } {
  return FEEDBACK_KINDS.find((entry) => entry.value === kind) ?? { label: kind, color: 'neutral' }
}

export function statusLabel(status: string): { label: string; color: BadgeColor } {
  return FEEDBACK_STATUSES.find((entry) => entry.value === status) ?? { label: status, color: 'neutral' }
}

/** Only an image carried as a data address is shown; any other address would make the page fetch it. */
export function screenshotOf(item: FeedbackFields): string | null {
  const image = typeof item.image === 'string' ? item.image.trim() : ''
  return image.toLowerCase().startsWith('data:image/') ? image : null
}

/** '' is every status. */
export type StatusFilter = FeedbackStatus | ''
export type KindFilter = FeedbackKind | ''

export function statusCounts(items: FeedbackFields[]): Record<StatusFilter, number> {
  const counts = { '': items.length, new: 0, resolved: 0, invalid: 0 } as Record<StatusFilter, number>
  for (const item of items) if (item.status in counts && item.status !== '') counts[item.status as FeedbackStatus] += 1
  return counts
}

export function kindCounts(items: FeedbackFields[], status: StatusFilter): Record<FeedbackKind, number> {
  const counts: Record<FeedbackKind, number> = { bug: 0, idea: 0, other: 0 }
  for (const item of items) if ((!status || item.status === status) && item.kind in counts) counts[item.kind as FeedbackKind] += 1
  return counts
}

export function filterFeedback<T extends FeedbackFields>(items: T[], status: StatusFilter, kind: KindFilter): T[] {
  return items.filter((item) => (!status || item.status === status) && (!kind || item.kind === kind))
}

export function emptyFeedbackText(status: StatusFilter, kind: KindFilter): string {
  if (status === 'new') return '待处理反馈清零了'
  if (status) return '该状态暂无反馈'
  if (kind) return '该分类暂无反馈'
  return '还没有收到反馈'
}

/** The item after marking: back to new also forgets who handled it and when. */
export function markedItem<T extends FeedbackFields>(item: T, status: FeedbackStatus, handler: string, now: string): T {
  if (status === 'new') return { ...item, status, handler_name: '', handled_at: '' }
  return { ...item, status, handler_name: handler, handled_at: now }
}

export function markedText(status: FeedbackStatus): string {
  return status === 'new' ? '已恢复待处理' : `已标记为${statusLabel(status).label}`
}
