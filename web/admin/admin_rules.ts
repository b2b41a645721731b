// The console's shared vocabulary: roles and permissions, the hash route, labels and tones of
// report reasons, penalty kinds and review states, and the error text of a failed call.
import type { RecordId } from '../account/record_id'
import { ADMIN_ROLES } from '../account/roles'
/** The colours a badge of the kit takes. */
export type BadgeColor = 'neutral' | 'ok' | 'info' | 'gold' | 'holo' | 'danger'

export const ROLE_LABELS: Record<string, string> = {
  admin: '管理员',
  owner: '站长',
  moderator: '审核员',
  announcer: '公告编辑',
  support: '客服',
  user: '普通用户',
}

/** The roles an owner may give, in the order the console lists them. */
export const ROLES = Object.keys(ROLE_LABELS)

export function roleLabel(role: string | null | undefined): string {
  if (!role) return ROLE_LABELS.user!
  return ROLE_LABELS[role] ?? role
}

/** What the console needs of a user to decide what it may show. */
export interface StaffUser {
  role?: string | null
  permissions?: readonly string[] | null
}

export function hasAdminPermission(user: StaffUser | null | undefined, perm: string): boolean {
  if (!user) return false
  if (ADMIN_ROLES.includes(user.role ?? '')) return true
  const held = user.permissions ?? []
  if (held.includes('*') || held.includes(perm)) return true
  return perm.endsWith('.view') && held.includes(perm.replace(/\.view$/, '.manage'))
}

export const PERMISSION_LABELS: Record<string, string> = {
  'overview.view': '运营概览',
  'review.view': '举报审核',
  'appeals.view': '申诉复核',
  'penalties.view': '罚单管理',
  'users.view': '用户管理',
  'announces.view': '公告管理',
  'titles.view': '称号管理',
  'settings.manage': '系统设置',
}

export function permissionLabel(perm: string): string {
  return PERMISSION_LABELS[perm] ?? perm
}

/** The console's place: "#/<name>?<key>=<value>&...". */
export interface AdminRoute {
  name: string
  query: Record<string, string>
}

function decoded(text: string): string {
  try {
    return decodeURIComponent(text.replace(/\+/g, ' '))
  } catch {
    return text
  }
}

export function parseAdminHash(hash: string): AdminRoute {
  const text = hash.startsWith('#') ? hash.slice(1) : hash
  const mark = text.indexOf('?')
  const name = (mark < 0 ? text : text.slice(0, mark)).replace(/^\//, '')
  const query: Record<string, string> = {}
  if (mark >= 0) {
    for (const pair of text.slice(mark + 1).split('&')) {
      if (pair === '') continue
      const equals = pair.indexOf('=')
      const key = decoded(equals < 0 ? pair : pair.slice(0, equals))
      query[key] = equals < 0 ? '' : decoded(pair.slice(equals + 1))
    }
  }
  return { name: name || 'overview', query }
}

/** The hash of a place; undefined query values are left out, empty ones kept ("status=" means all). */
export function adminHash(name: string, query: Record<string, string | number | undefined> = {}): string {
  const pairs = Object.entries(query)
    .filter((pair): pair is [string, string | number] => pair[1] !== undefined)
    .map(([key, value]) => `${encodeURIComponent(key)}=${encodeURIComponent(value)}`)
  return `#/${name}${pairs.length > 0 ? `?${pairs.join('&')}` : ''}`
}

function field(value: unknown, name: string): unknown {
  return typeof value === 'object' && value !== null ? Reflect.get(value, name) : undefined
}

const nonEmpty = (value: unknown): value is string => typeof value === 'string' && value !== ''

/** The service's own words for a failure, else the error's message, else the fallback. */
export function errorText(error: unknown, fallback: string): string {
  const payloadError = field(field(error, 'payload'), 'error')
  if (nonEmpty(payloadError)) return payloadError
  const message = field(error, 'message')
  return nonEmpty(message) ? message : fallback
}

export type Tone = 'bad' | 'warning' | 'info' | 'plain'

const TONE_COLORS: Record<Tone, BadgeColor> = { bad: 'danger', warning: 'gold', info: 'info', plain: 'neutral' }

export function toneColor(tone: Tone): BadgeColor {
  return TONE_COLORS[tone]
}

export const REPORT_REASON_LABELS: Record<string, { label: string; tone: Tone }> = {
  afk: { label: '挂机', tone: 'plain' },
  fake_drop: { label: '虚假出货', tone: 'warning' },
  room_grief: { label: '房间捣乱', tone: 'info' },
  spam_ads: { label: '刷屏广告', tone: 'warning' },
  cheat: { label: '作弊', tone: 'bad' },
  other: { label: '其他', tone: 'plain' },
}

export function reportReason(category: string | null | undefined): { label: string; color: BadgeColor } {
  const known = REPORT_REASON_LABELS[category ?? '']
  return { label: known?.label ?? category ?? '', color: toneColor(known?.tone ?? 'plain') }
}

export interface PenaltyKind {
  kind: string
  label: string
  tone: Tone
  desc: string
}

export const PENALTY_KINDS: readonly PenaltyKind[] = [
  { kind: 'warn', label: '警告', tone: 'plain', desc: '记入档案并通知用户，不限制任何功能' },
  { kind: 'room_create_ban', label: '禁建房', tone: 'info', desc: '期限内不能创建组队房间，可以加入他人房间' },
  { kind: 'match_ban', label: '禁赛', tone: 'warning', desc: '期限内不能加入或创建任何组队房间' },
  { kind: 'account_ban', label: '封号', tone: 'bad', desc: '账号停用，登录即被拦截' },
]

export const PENALTY_KIND_DESCS: Record<string, string> = Object.fromEntries(PENALTY_KINDS.map((kind) => [kind.kind, kind.desc]))

export function penaltyKind(action: string | null | undefined): { label: string; color: BadgeColor } {
  const known = PENALTY_KINDS.find((kind) => kind.kind === action)
  return { label: known?.label ?? action ?? '', color: toneColor(known?.tone ?? 'plain') }
}

export const REVIEW_STATUS_LABELS: Record<string, { label: string; color: BadgeColor }> = {
  pending: { label: '待审', color: 'gold' },
  dismissed: { label: '已驳回', color: 'neutral' },
  actioned: { label: '已处罚', color: 'danger' },
  upheld: { label: '已维持', color: 'info' },
  reduced: { label: '已减期', color: 'gold' },
  revoked: { label: '已撤销', color: 'ok' },
}

export function reviewStatus(status: string | null | undefined): { label: string; color: BadgeColor } {
  return REVIEW_STATUS_LABELS[status ?? ''] ?? { label: status ?? '', color: 'neutral' }
}

export type PenaltyState = 'active' | 'ended' | 'lifted'

export const PENALTY_STATE_LABELS: Record<PenaltyState, { label: string; color: BadgeColor }> = {
  active: { label: '生效中', color: 'gold' },
  ended: { label: '已过期', color: 'neutral' },
  lifted: { label: '已解除', color: 'neutral' },
}

type Time = string | number | null | undefined

export function penaltyStatus(penalty: { lifted_at?: Time; ends_at?: Time }, now = Date.now()): PenaltyState {
  if (penalty.lifted_at) return 'lifted'
  if (penalty.ends_at && new Date(penalty.ends_at).getTime() <= now) return 'ended'
  return 'active'
}

/** The moderation link's pending badge: the sum, "99+" above 99, nothing at 0. */
export function adminBadgeText(badges: { reports: number; appeals: number }): string {
  const sum = badges.reports + badges.appeals
  if (sum <= 0) return ''
  return sum > 99 ? '99+' : String(sum)
}

/** A person as a card names them: the name, else the e-mail, else the id's first 8 characters, else "-". */
export function personName(name: string | null | undefined, email?: string | null, id?: RecordId | null): string {
  if (name) return name
  if (email) return email
  const text = id === undefined || id === null ? '' : String(id)
  return text === '' ? '-' : text.slice(0, 8)
}
