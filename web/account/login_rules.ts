// The sign-in page's checks and texts, apart from the page so that they read as tables.
import { html } from '../shell/kit/confirm'
import { localPath } from '../shell/clipboard/room_links'

export const LOGIN_VIEWS = ['login', 'register', 'verify', 'forgot', 'reset'] as const
export type LoginView = (typeof LOGIN_VIEWS)[number]

export function loginView(value: unknown): LoginView {
  return LOGIN_VIEWS.find((view) => view === value) ?? 'login'
}

const GAME_ID = /^[A-Za-z][A-Za-z0-9_]{2,15}$/
const PASSWORD = /^[\x21-\x7e]{6,128}$/
const CODE = /^[0-9]{6}$/
// The service's own rule: one "@" with something on either side, no blank or control character.
const EMAIL = /^[^@\x00-\x20\x7f]+@[^@\x00-\x20\x7f]+$/

export const isGameId = (text: string): boolean => GAME_ID.test(text)
/** The one password rule of registration, reset and change, as the service enforces it. */
export const isValidPassword = (text: string): boolean => PASSWORD.test(text)
export const isEmailCode = (text: string): boolean => CODE.test(text)
export const isEmailAddress = (text: string): boolean => EMAIL.test(text)

export interface RegisterForm {
  username: string
  email: string
  password: string
  confirm: string
}

/** The first complaint about a registration form, or undefined when it may be sent. */
export function registerProblem(form: RegisterForm): string | undefined {
  if (!isGameId(form.username.trim())) return '游戏 ID 需以字母开头，3-16 位，仅支持字母、数字和下划线'
  if (form.email.trim() === '') return '请输入邮箱'
  if (!isEmailAddress(form.email.trim())) return '邮箱格式不正确'
  if (!isValidPassword(form.password)) return '密码需为 6 到 128 位字母、数字或符号'
  if (form.password !== form.confirm) return '两次输入的密码不一致'
  return undefined
}

export interface ResetForm {
  email: string
  code: string
  password: string
  confirm: string
}

export function resetProblem(form: ResetForm): string | undefined {
  if (form.email.trim() === '' || !isEmailCode(form.code.trim())) return '请输入邮箱和 6 位验证码'
  if (!isValidPassword(form.password)) return '新密码需为 6 到 128 位字母、数字或符号'
  if (form.password !== form.confirm) return '两次输入的密码不一致'
  return undefined
}

/** Where to go after signing in: `next`, else `returnTo`, when it is a local path. */
export function afterSignIn(query: Record<string, unknown>): string {
  const wanted = query.next ?? query.returnTo
  return localPath(Array.isArray(wanted) ? undefined : wanted) ?? '/'
}

/** The banner text of a failed request. */
export function failureText(error: unknown): string {
  return error instanceof Error ? error.message : '请求失败，请稍后再试'
}

/** The address a verification-required answer names, if it is one. */
export function verificationEmail(error: unknown, typed: string): string | undefined {
  const payload: unknown = typeof error === 'object' && error !== null ? Reflect.get(error, 'payload') : undefined
  if (typeof payload !== 'object' || payload === null || !Reflect.get(payload, 'needsVerification')) return undefined
  const email: unknown = Reflect.get(payload, 'email')
  return typeof email === 'string' && email !== '' ? email : typed
}

export const TERMS_HTML = html`<ol>
    <li>使用常用邮箱注册，登录后查询历史与偏好将跟随账号同步</li>
    <li>注册后需输入邮箱验证码完成验证，未验证账号无法登录</li>
    <li>忘记密码可通过邮箱验证码重置，重置后所有旧会话自动退出</li>
    <li>密码仅以加密形式存储，请勿与任何人分享账号信息</li>
  </ol>
  <p class="terms-note">行情数据仅供学习参考，不构成任何交易建议</p>`
