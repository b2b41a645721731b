// Announcements as the console manages them: their state and countdown, the list's filters and
// meta line, and the editor's form with its hint, its record for the service and its texts.
import { durationText, TIGHT_MS } from '../../shell/announce/announcements'
import { formatShortDateTime, toDatetimeLocal } from '../../shell/format/format'
import type { BadgeColor } from '../admin_rules'

export type AnnounceKind = 'notice' | 'event' | 'punishment' | 'rule' | 'urgent'
export type AnnounceState = 'live' | 'scheduled' | 'draft' | 'expired'

/** What the rules read of an announcement as the console lists it. */
export interface AnnouncementFields {
  title: string
  body: string
  type: string
  pinned: boolean
  published: boolean
  starts_at?: string | null
  ends_at?: string | null
  created_at?: string | null
  updated_at?: string | null
  read_count?: number | null
  reads?: number | null
  seen_count?: number | null
}

export const ANNOUNCE_KINDS: { value: AnnounceKind; label: string; desc: string; color: BadgeColor }[] = [
  { value: 'notice', label: '通知', desc: '普通信息', color: 'neutral' },
  { value: 'event', label: '活动', desc: '活动/福利', color: 'gold' },
  { value: 'punishment', label: '处罚公示', desc: '处罚名单', color: 'gold' },
  { value: 'rule', label: '规则', desc: '规则变更', color: 'info' },
  { value: 'urgent', label: '紧急', desc: '停服/严重', color: 'danger' },
]

export function kindOf(type: string): { label: string; color: BadgeColor } {
  return ANNOUNCE_KINDS.find((kind) => kind.value === type) ?? { label: type || '通知', color: 'neutral' }
}

export const ANNOUNCE_STATES: { value: AnnounceState; label: string; color: BadgeColor }[] = [
  { value: 'live', label: '展示中', color: 'ok' },
  { value: 'scheduled', label: '定时待发', color: 'gold' },
  { value: 'draft', label: '草稿', color: 'neutral' },
  { value: 'expired', label: '已过期', color: 'neutral' },
]

export function stateOf(value: AnnounceState): { label: string; color: BadgeColor } {
  return ANNOUNCE_STATES.find((state) => state.value === value)!
}

const timeOf = (text: string | null | undefined): number => (text ? Date.parse(text) : NaN)

export function announcementStatus(item: AnnouncementFields, now: number): AnnounceState {
  if (!item.published) return 'draft'
  if (timeOf(item.starts_at) > now) return 'scheduled'
  if (timeOf(item.ends_at) <= now) return 'expired'
  return 'live'
}

export interface Countdown {
  text: string
  tight: boolean
}

/** Counting down to going live while scheduled, else to going offline while published with an end ahead. */
export function announcementCountdown(item: AnnouncementFields, now: number): Countdown | null {
  const start = timeOf(item.starts_at)
  if (start > now) return { text: `距上线 ${durationText(start - now)}`, tight: false }
  const end = timeOf(item.ends_at)
  if (!item.published || !(end > now)) return null
  return { text: `距下线 ${durationText(end - now)}`, tight: end - now < TIGHT_MS }
}

export function readCountOf(item: AnnouncementFields): number | null {
  const count = item.read_count ?? item.reads ?? item.seen_count
  return typeof count === 'number' ? count : null
}

export function announcementMeta(item: AnnouncementFields): string {
  const parts: string[] = []
  if (item.starts_at || item.ends_at) {
    const start = item.starts_at ? formatShortDateTime(item.starts_at) : '立即'
    const end = item.ends_at ? formatShortDateTime(item.ends_at) : '长期'
    parts.push(`展示 ${start} ~ ${end}`)
  }
  parts.push(`已读 ${readCountOf(item) ?? '—'}`)
  if (item.updated_at && timeOf(item.updated_at) > timeOf(item.created_at)) parts.push(`更新 ${formatShortDateTime(item.updated_at)}`)
  return parts.join(' · ')
}

export function matchesSearch(item: AnnouncementFields, search: string): boolean {
  const needle = search.trim().toLowerCase()
  return !needle || item.title.toLowerCase().includes(needle) || item.body.toLowerCase().includes(needle)
}

export function emptyListText(search: string, filter: AnnounceState | ''): string {
  if (search.trim()) return `没有匹配「${search.trim()}」的公告`
  return filter ? '该状态下暂无公告' : '暂无公告，点右上「新建公告」发布第一条'
}

export const TITLE_MAX = 60
export const BODY_MAX = 2000

export interface AnnounceForm {
  title: string
  type: AnnounceKind
  /** Local date-time texts of the fields; empty = now / no end. */
  startsAt: string
  endsAt: string
  body: string
  pinned: boolean
  published: boolean
}

export function blankForm(): AnnounceForm {
  return { title: '', type: 'notice', startsAt: '', endsAt: '', body: '', pinned: false, published: true }
}

const knownKind = (type: string): AnnounceKind => ANNOUNCE_KINDS.find((kind) => kind.value === type)?.value ?? 'notice'

export function formOf(item: AnnouncementFields): AnnounceForm {
  return {
    title: item.title,
    type: knownKind(item.type),
    startsAt: toDatetimeLocal(item.starts_at),
    endsAt: toDatetimeLocal(item.ends_at),
    body: item.body,
    pinned: item.pinned,
    published: item.published,
  }
}

/** A copy opens as a new announcement: no times, not published. */
export function copyForm(item: AnnouncementFields): AnnounceForm {
  return {
    ...blankForm(),
    title: `${item.title}（副本）`.slice(0, TITLE_MAX),
    type: knownKind(item.type),
    body: item.body,
    pinned: item.pinned,
    published: false,
  }
}

const pad = (n: number) => String(n).padStart(2, '0')

/** A local date-time text as ISO 8601 with this machine's offset, so the service reads the same instant. */
export function isoWithOffset(local: string): string {
  const date = new Date(local)
  if (!local || Number.isNaN(date.getTime())) return ''
  const offset = -date.getTimezoneOffset()
  const sign = offset < 0 ? '-' : '+'
  const zone = `${sign}${pad(Math.floor(Math.abs(offset) / 60))}:${pad(Math.abs(offset) % 60)}`
  return `${toDatetimeLocal(date)}:${pad(date.getSeconds())}${zone}`
}

export interface AnnounceRecord {
  title: string
  body: string
  type: AnnounceKind
  pinned: boolean
  published: boolean
  startsAt: string
  endsAt: string
}

export function announceRecord(form: AnnounceForm): AnnounceRecord {
  return {
    title: form.title.trim(),
    body: form.body.trim(),
    type: form.type,
    pinned: form.pinned,
    published: form.published,
    startsAt: isoWithOffset(form.startsAt),
    endsAt: isoWithOffset(form.endsAt),
  }
}

const startsLater = (form: AnnounceForm, now: number) => timeOf(form.startsAt) > now
const spaced = (local: string) => local.replace('T', ' ')

export function editorHint(form: AnnounceForm, now: number): string {
  if (form.title.trim().length < 2) return '标题至少 2 字'
  if (!form.body.trim()) return '正文不能为空'
  if (!form.published) return '将保存为草稿，前台不展示'
  if (startsLater(form, now)) return `定时：${spaced(form.startsAt)} 上线`
  return '保存后所有页面滚动条即刻可见'
}

/** What stops a save, or nothing. */
export function saveRefusal(form: AnnounceForm): string | null {
  if (!form.title.trim()) return '先填标题'
  if (!form.body.trim()) return '先填正文'
  return null
}

export function createdText(form: AnnounceForm, now: number): string {
  if (!form.published) return '已存为草稿'
  if (startsLater(form, now)) return `已定时，将于 ${spaced(form.startsAt)} 发布`
  return '公告已发布'
}

/** The editor's preview of the end: "距下线 …" once an end is set. */
export function previewCountdown(form: AnnounceForm, now: number): string {
  const end = timeOf(form.endsAt)
  return Number.isNaN(end) ? '' : `距下线 ${durationText(Math.max(0, end - now))}`
}

const HOUR_MS = 3_600_000
const DAY_MS = 86_400_000

export type StartChoice = 'now' | 'hour' | 'morning'
export type EndChoice = 'never' | 'day1' | 'day3' | 'day7'

export const START_CHOICES: { value: StartChoice; label: string }[] = [
  { value: 'now', label: '立即' },
  { value: 'hour', label: '+1 小时' },
  { value: 'morning', label: '明早 8 点' },
]

export const END_CHOICES: { value: EndChoice; label: string; days: number }[] = [
  { value: 'never', label: '长期', days: 0 },
  { value: 'day1', label: '+1 天', days: 1 },
  { value: 'day3', label: '+3 天', days: 3 },
  { value: 'day7', label: '+7 天', days: 7 },
]

export function startFor(choice: StartChoice, now: number): string {
  if (choice === 'now') return ''
  if (choice === 'hour') return toDatetimeLocal(now + HOUR_MS)
  const morning = new Date(now)
  morning.setDate(morning.getDate() + 1)
  morning.setHours(8, 0, 0, 0)
  return toDatetimeLocal(morning)
}

export function endFor(choice: EndChoice, now: number): string {
  const days = END_CHOICES.find((end) => end.value === choice)!.days
  return days ? toDatetimeLocal(now + days * DAY_MS) : ''
}

export const ANNOUNCE_TEMPLATES: { label: string; type: AnnounceKind; body: string }[] = [
  {
    label: '停服维护',
    type: 'urgent',
    body: '**停服维护**\n- 时间：\n- 影响：维护期间无法组队与交易\n维护完成后将另行通知，感谢理解。',
  },
  { label: '活动上线', type: 'event', body: '**活动上线**\n- 时间：\n- 内容：\n- 奖励：\n详情见 [活动说明](https://)' },
  { label: '规则变更', type: 'rule', body: '**规则变更**\n- 生效时间：\n- 变更内容：\n请各位玩家留意，违者按新规处理。' },
]

export type Tool = 'bold' | 'list' | 'link' | 'break'

export const TOOLS: { value: Tool; label: string }[] = [
  { value: 'bold', label: '加粗' },
  { value: 'list', label: '• 列表' },
  { value: 'link', label: '链接' },
  { value: 'break', label: '换行' },
]

function wrapped(tool: Tool, selected: string): string {
  if (tool === 'bold') return `**${selected || '加粗文字'}**`
  if (tool === 'list') return `- ${selected || '列表项'}`
  if (tool === 'link') return `[${selected || '链接文字'}](https://)`
  return '\n'
}

/** The body with the selection wrapped by the tool (a placeholder when nothing is selected), and the caret after it. */
export function applyTool(body: string, start: number, end: number, tool: Tool): { body: string; caret: number } {
  const inserted = tool === 'break' ? body.slice(start, end) + wrapped(tool, '') : wrapped(tool, body.slice(start, end))
  return { body: body.slice(0, start) + inserted + body.slice(end), caret: start + inserted.length }
}
