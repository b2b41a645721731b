// The user directory and a user's profile: the list's texts and paging, the credit bands, the
// profile's risk figures and record boxes with their detail lines, and the penalty form's question.
import { formatDateTime } from '../../shell/format/format'
import { penaltyKind, penaltyStatus, PENALTY_STATE_LABELS, reportReason, reviewStatus } from '../admin_rules'
import type { AdminUser, AdminUserProfile } from '../admin_types'

export const USERS_PAGE_SIZE = 9
export const PROFILE_LIST_PAGE_SIZE = 10

export type CreditBand = 'good' | 'warning' | 'bad'

export function creditBand(score: number): CreditBand {
  if (score >= 80) return 'good'
  if (score >= 60) return 'warning'
  return 'bad'
}

/** The directory's score of a user, under either name the service may use; none when it sends neither. */
export function userCredit(user: AdminUser): number | null {
  const score = user.credit ?? user.creditScore
  return typeof score === 'number' ? score : null
}

export function usersLine(total: number, kw: string): string {
  return `共 ${total} 人 · ${kw ? `关键词“${kw}”` : '按注册时间倒序'}`
}

export function emptyUsersText(kw: string, page: number): string {
  if (kw) return '没搜到人，换个关键词试试'
  return page > 1 ? '这一页没有人了，点上一页回去' : '还没有注册用户'
}

type Time = string | null | undefined

const isActive = (penalty: { lifted_at?: Time; ends_at?: Time }, now: number) => penaltyStatus(penalty, now) === 'active'

export interface RiskFigure {
  label: string
  value: number
}

/** The risk figures, or none when the user has no active penalty, no report against and no bad rating. */
export function riskFigures(profile: AdminUserProfile, now: number): RiskFigure[] {
  const active = profile.penalties.filter((penalty) => isActive(penalty, now)).length
  const against = profile.reportsAgainst.length
  const minus = profile.ratings.minus
  if (active === 0 && against === 0 && minus === 0) return []
  const figures = [
    { label: '生效处罚', value: active },
    { label: '被举报', value: against },
    { label: '差评', value: minus },
  ]
  const stats = profile.reportStats
  if (stats.filed30d > 0) {
    figures.push(
      { label: '举报人', value: stats.supporters30d },
      { label: '被举报', value: stats.filed30d },
      { label: '待审', value: stats.pending },
      { label: '已处罚', value: stats.actioned30d },
    )
  }
  return figures
}

export type BoxKey = 'penalties' | 'appeals' | 'ledger' | 'against' | 'filed' | 'rooms' | 'history' | 'alt' | 'blocker' | 'blocked'

export interface RecordBox {
  key: BoxKey
  label: string
  count: number
  sub: string
}

const pendingOf = (rows: { status: string }[]) => rows.filter((row) => row.status === 'pending').length

export function recordBoxes(profile: AdminUserProfile, now: number): RecordBox[] {
  const ledger = profile.credit.ledger
  const gains = ledger.filter((row) => row.delta > 0).reduce((sum, row) => sum + row.delta, 0)
  const losses = ledger.filter((row) => row.delta < 0).reduce((sum, row) => sum + row.delta, 0)
  const box = (key: BoxKey, label: string, rows: unknown[], sub?: string): RecordBox => ({
    key,
    label,
    count: rows.length,
    sub: sub ?? `共 ${rows.length}`,
  })
  return [
    box('penalties', '罚单记录', profile.penalties, `生效中 ${profile.penalties.filter((penalty) => isActive(penalty, now)).length}`),
    box('appeals', '申诉记录', profile.appeals, `待复核 ${pendingOf(profile.appeals)}`),
    box('ledger', '信誉流水', ledger, `+${gains} / ${losses}`),
    box('against', '被举报', profile.reportsAgainst, `待审 ${pendingOf(profile.reportsAgainst)}`),
    box('filed', '发起举报', profile.reportsFiled, `待审 ${pendingOf(profile.reportsFiled)}`),
    box('rooms', '组队房间', profile.rooms, `进行中 ${profile.rooms.filter((room) => !room.closed_at).length}`),
    box('history', '结算快照', profile.history),
  ]
}

export function linkBoxes(profile: AdminUserProfile): RecordBox[] {
  return [
    { key: 'alt', label: '关联账号', count: profile.alt.shared.length, sub: '同 IP' },
    { key: 'blocker', label: '拉黑', count: profile.blocksAsBlocker.length, sub: '我拉黑的' },
    { key: 'blocked', label: '被拉黑', count: profile.blocksAsBlocked.length, sub: '拉黑我的' },
  ]
}

export function boxRows(profile: AdminUserProfile, key: BoxKey): object[] {
  const rows: Record<BoxKey, object[]> = {
    penalties: profile.penalties,
    appeals: profile.appeals,
    ledger: profile.credit.ledger,
    against: profile.reportsAgainst,
    filed: profile.reportsFiled,
    rooms: profile.rooms,
    history: profile.history,
    alt: profile.alt.shared,
    blocker: profile.blocksAsBlocker,
    blocked: profile.blocksAsBlocked,
  }
  return rows[key]
}

/** "<start> ～ <end or 永久>". */
export function termText(startsAt: Time, endsAt: Time): string {
  return `${formatDateTime(startsAt)} ～ ${endsAt ? formatDateTime(endsAt) : '永久'}`
}

export interface DetailView {
  title: string
  lines: [string, string][]
}

type Row = Record<string, unknown>
const text = (value: unknown) => (value === undefined || value === null || value === '' ? '-' : String(value))
const time = (value: unknown) => formatDateTime(value as Time)

/** The detail dialog of one row of a record box; linked accounts and blocks have none. */
export function detailOf(key: BoxKey, row: Row, now: number): DetailView | null {
  switch (key) {
    case 'penalties':
      return {
        title: '罚单详情',
        lines: [
          ['处罚类型', penaltyKind(row.action as string).label],
          ['当前状态', PENALTY_STATE_LABELS[penaltyStatus(row as { ends_at?: Time; lifted_at?: Time }, now)].label],
          ['有效期', termText(row.starts_at as Time, row.ends_at as Time)],
          ['开单时间', time(row.created_at)],
          ['解除时间', row.lifted_at ? time(row.lifted_at) : '-'],
          ['处罚理由', text(row.reason)],
        ],
      }
    case 'appeals':
      return {
        title: '申诉详情',
        lines: [
          ['申诉对象', penaltyKind(row.action as string).label],
          ['处理状态', reviewStatus(row.status as string).label],
          ['申诉时间', time(row.created_at)],
          ['复核时间', row.decided_at ? time(row.decided_at) : '-'],
          ['申诉理由', text(row.reason)],
        ],
      }
    case 'ledger':
      return {
        title: '信誉流水',
        lines: [
          ['时间', time(row.created_at)],
          ['事由', text(row.reason)],
          ['信誉分变化', `${Number(row.delta) > 0 ? '+' : ''}${text(row.delta)}`],
        ],
      }
    case 'against':
    case 'filed':
      return {
        title: key === 'against' ? '被举报详情' : '举报详情',
        lines: [
          ['举报分类', reportReason(row.category as string).label],
          key === 'against' ? ['举报人', text(row.reporter_name)] : ['被举报人', text(row.target_name)],
          ['处理状态', reviewStatus(row.status as string).label],
          ['时间', time(row.created_at)],
        ],
      }
    case 'rooms':
      return {
        title: '房间详情',
        lines: [
          ['房间号', text(row.code)],
          ['房间名', text(row.name)],
          ['身份', row.is_host ? '房主' : '成员'],
          ['状态', row.closed_at ? '已关闭' : '进行中'],
          ['创建时间', time(row.created_at)],
          ['关闭时间', row.closed_at ? time(row.closed_at) : '-'],
        ],
      }
    case 'history': {
      const lines: [string, string][] = [
        ['房间', `${text(row.room_code)} · ${text(row.room_name)}`],
        ['轮次', `第 ${text(row.round_number)} 轮`],
        ['掉落', row.drop_name ? String(row.drop_name) : '未出货'],
      ]
      if (row.tier) lines.push(['精炼', String(row.tier)])
      lines.push(['结算时间', time(row.round_finished_at)])
      return { title: '结算详情', lines }
    }
    default:
      return null
  }
}

/** One row of a record box as its list shows it. */
export function rowSummary(key: BoxKey, row: Row): string {
  switch (key) {
    case 'penalties':
      return `${penaltyKind(row.action as string).label} · ${text(row.reason)}`
    case 'appeals':
      return `${penaltyKind(row.action as string).label} · ${reviewStatus(row.status as string).label}`
    case 'ledger':
      return `${Number(row.delta) > 0 ? '+' : ''}${text(row.delta)} · ${text(row.reason)}`
    case 'against':
      return `${reportReason(row.category as string).label} · ${text(row.reporter_name)}`
    case 'filed':
      return `${reportReason(row.category as string).label} · ${text(row.target_name)}`
    case 'rooms':
      return `${text(row.code)} · ${text(row.name)}`
    case 'history':
      return `${text(row.room_code)} · 第 ${text(row.round_number)} 轮 · ${row.drop_name ? String(row.drop_name) : '未出货'}`
    default:
      return text(row.username)
  }
}

export const FINE_DAY_PRESETS: { label: string; days: string }[] = [
  { label: '3 天', days: '3' },
  { label: '7 天', days: '7' },
  { label: '30 天', days: '30' },
  { label: '永久', days: '' },
]
export const FINE_REASON_MAX = 500

/** The console confirm's question before a penalty, as plain text. */
export function fineQuestion(name: string, kindLabel: string, days: string): string {
  const term = days.trim() ? `${kindLabel} ${days.trim()} 天` : `${kindLabel}（永久）`
  return `确定对「${name}」执行「${term}」吗？`
}
