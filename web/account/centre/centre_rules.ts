// The personal centre's decisions, apart from its cards so that they read as tables: the
// password form's checks, the code cooldown, the credit bands, paging and the labels.
import { isValidPassword } from '../login_rules'

/** The cooldown a code request starts: the service's answer, 60 s when it gives none. */
export function cooldownAfterSend(answer: { cooldownSec?: unknown } | null | undefined): number {
  const seconds = Number(answer?.cooldownSec)
  return Number.isFinite(seconds) && seconds > 0 ? cooldownSeconds(seconds) : 60
}

/** Seconds as the countdown shows them: whole, rounded up, never below 0. */
export function cooldownSeconds(seconds: number): number {
  return Number.isFinite(seconds) ? Math.max(0, Math.ceil(seconds)) : 0
}

/** The wait a refused code request names: a 429 with a positive `retryAfter`. */
export function retryAfterOf(error: unknown): number | undefined {
  if (typeof error !== 'object' || error === null || Reflect.get(error, 'status') !== 429) return undefined
  const payload: unknown = Reflect.get(error, 'payload')
  const wait = typeof payload === 'object' && payload !== null ? Number(Reflect.get(payload, 'retryAfter')) : NaN
  return wait > 0 ? cooldownSeconds(wait) : undefined
}

export interface PasswordForm {
  oldPassword: string
  code: string
  newPassword: string
  confirm: string
}

/** The first complaint about the change form, in the order the page checks, or undefined. */
export function passwordProblem(form: PasswordForm): string | undefined {
  if (form.oldPassword === '') return '请输入当前密码'
  if (!isValidPassword(form.newPassword)) return '新密码需为 6 到 128 位字母、数字或符号'
  if (form.newPassword !== form.confirm) return '两次输入的新密码不一致'
  if (!/^[0-9]{6}$/.test(form.code.trim())) return '请输入 6 位数字验证码'
  return undefined
}

export type CreditBand = 'good' | 'fair' | 'poor'

export function creditBand(score: number): CreditBand {
  if (score >= 80) return 'good'
  if (score >= 60) return 'fair'
  return 'poor'
}

export const BAND_TEXTS: Record<CreditBand, { tone: string; tier: string; description: string }> = {
  good: { tone: '信誉优秀', tier: '殿堂信用', description: '信用良好 · 履约记录完好，享有全部组队与集市自由交易权限。' },
  fair: { tone: '信誉稳健', tier: '常规模范', description: '信用平稳 · 请遵守团队契约与开核桃礼仪，避免超时失约或挂单失信。' },
  poor: { tone: '信誉偏低', tier: '受限管制', description: '存在多起扣分或违规记录 · 部分功能可能受限，请积极处理纠纷或提交申诉。' },
}

const FULL_DESCRIPTION = '满额 100 分殿堂级信誉 · 享有全部组队开核桃、即时交易与高优先级撮合权限，未受任何系统限制。'

export function creditDescription(score: number): string {
  return score >= 100 ? FULL_DESCRIPTION : BAND_TEXTS[creditBand(score)].description
}

export const GAUGE_CIRCUMFERENCE = 314.16

/** The ring's dash offset for a score: the unfilled part, held to 0..100, one decimal. */
export function gaugeOffset(score: number): number {
  const fraction = Math.min(100, Math.max(0, score)) / 100
  return Math.round(GAUGE_CIRCUMFERENCE * (1 - fraction) * 10) / 10
}

export const easeOutCubic = (t: number): number => 1 - (1 - t) ** 3

/** A running number as two digits. */
export const twoDigits = (n: number): string => String(n).padStart(2, '0')

// A player id is the UID the service numbers its users with.
const PLAYER_ID = /^[0-9]{1,18}$/

/** The pasted player id trimmed, or undefined when it is not one. */
export function playerIdOf(text: string): string | undefined {
  const id = text.trim()
  return PLAYER_ID.test(id) ? id : undefined
}

const PENALTY_LABELS: Record<string, string> = { warn: '警告', match_ban: '禁赛', room_create_ban: '禁建房', account_ban: '封号' }

export function penaltyLabel(action: unknown): string {
  const text = typeof action === 'string' ? action : ''
  if (text === '') return '处罚'
  return Object.hasOwn(PENALTY_LABELS, text) ? PENALTY_LABELS[text] : text
}

export type ReviewTone = 'warning' | 'dim' | 'bad' | 'good'

const REVIEW_STATUSES: Record<string, { label: string; tone: ReviewTone }> = {
  pending: { label: '待审', tone: 'warning' },
  dismissed: { label: '已驳回', tone: 'dim' },
  actioned: { label: '已处罚', tone: 'bad' },
  upheld: { label: '已维持', tone: 'good' },
  reduced: { label: '已减期', tone: 'good' },
  revoked: { label: '已撤销', tone: 'good' },
}

export function reviewStatus(status: unknown): { label: string; tone: ReviewTone } {
  const text = typeof status === 'string' ? status : ''
  if (Object.hasOwn(REVIEW_STATUSES, text)) return REVIEW_STATUSES[text]
  return { label: text === '' ? '—' : text, tone: 'dim' }
}
