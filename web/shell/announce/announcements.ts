// Announcements as the bar and the centre show them: type badges and labels, the list read
// from the service's answer, whether the bar stays closed, the ticker's pace and the time left.

export type AnnounceType = 'notice' | 'event' | 'punishment' | 'rule' | 'urgent'

export interface Announcement {
  id: string
  type: AnnounceType | string
  title: string
  body: string
  pinned: boolean
  created_at: string
  ends_at?: string | null
}

export interface AnnouncementList {
  items: Announcement[]
  history: Announcement[]
  unreadCount: number
  version: number
}

export type BadgeColor = 'info' | 'gold' | 'danger' | 'neutral'

export const ANNOUNCE_TYPE_LABELS: Record<AnnounceType, string> = {
  notice: '通知',
  event: '活动',
  punishment: '处罚公示',
  rule: '规则',
  urgent: '紧急',
}

const BADGE_COLORS: Record<string, BadgeColor> = { notice: 'info', event: 'gold', punishment: 'danger', urgent: 'danger' }

export function typeBadgeColor(type: string): BadgeColor {
  return BADGE_COLORS[type] ?? 'neutral'
}

export function typeLabel(type: string): string {
  if (type === '') return ANNOUNCE_TYPE_LABELS.notice
  return (ANNOUNCE_TYPE_LABELS as Record<string, string>)[type] ?? type
}

const asNumber = (value: unknown): number => (typeof value === 'number' && !Number.isNaN(value) ? value : 0)

export function readList(answer: Partial<AnnouncementList> | null | undefined): AnnouncementList {
  return {
    items: Array.isArray(answer?.items) ? answer.items : [],
    history: Array.isArray(answer?.history) ? answer.history : [],
    unreadCount: asNumber(answer?.unreadCount),
    version: asNumber(answer?.version),
  }
}

/** The browser-storage key holding the version of the list whose bar the user closed. */
export const DISMISSED_VERSION_KEY = 'wf_ann_dismiss_v'

export function dismissedVersion(stored: string | null): number {
  const value = Number(stored ?? '')
  return stored === null || Number.isNaN(value) ? 0 : value
}

export function barClosed(stored: string | null, list: AnnouncementList): boolean {
  return list.items.length > 0 && dismissedVersion(stored) === list.version
}

const MIN_CYCLE_S = 8
const TICKER_PX_PER_S = 60

/** Seconds for the ticker to move one copy of the sequence: 60 px a second, never under 8 s. */
export function tickerSeconds(copyWidthPx: number): number {
  return Math.max(MIN_CYCLE_S, Math.round(copyWidthPx / TICKER_PX_PER_S))
}

const MINUTE_MS = 60_000

/** Less time than this left before going offline is shown as tight. */
export const TIGHT_MS = 21_600_000

/** A span in whole minutes: "<d>天<h>时" from a day up, "<h>时<m>分" from an hour up, else "<m>分". */
export function durationText(ms: number): string {
  const m = Math.floor(ms / MINUTE_MS)
  if (m >= 1440) return `${Math.floor(m / 1440)}天${Math.floor((m % 1440) / 60)}时`
  if (m >= 60) return `${Math.floor(m / 60)}时${m % 60}分`
  return `${m}分`
}

export interface TimeLeft {
  text: string
  tight: boolean
}

/** "距下线 …" from the end time, "即将下线" once past, nothing without a readable end. */
export function timeLeft(endsAt: string | null | undefined, now: number): TimeLeft | null {
  if (!endsAt) return null
  const end = Date.parse(endsAt)
  if (Number.isNaN(end)) return null
  const left = end - now
  if (left <= 0) return { text: '即将下线', tight: true }
  return { text: `距下线 ${durationText(left)}`, tight: left < TIGHT_MS }
}
