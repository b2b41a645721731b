// The lobby's rules as plain functions: the status and fill of a listed room, the order of
// the list, what the create form sends, and what a join check's answer means.
import { ERA_ALIASES } from '../relics/vocab'
import type { CreateRoomBody, JoinCheck, LobbyRoom } from './room_types'
import { isPresetEra, type RecommendMode, type RoomKind } from './vocab'

export const ROOM_NAME_MAX = 8
export const CUSTOM_ERA_MAX = 6
export const PASSWORD_MAX = 12
export const LOCK_MIN_MS = 60_000

export function lobbyRoomStatus(room: LobbyRoom): { text: string; class: string } {
  const n = room.roundNumber ?? 0
  if (room.joinLocked) return { text: '已限制加入', class: 'locked' }
  if (room.roundState === 'running') return { text: `第 ${n} 轮 · 进行中`, class: 'running' }
  if (room.roundState === 'completed') return { text: `第 ${n} 轮 · 已结算`, class: 'completed' }
  if (n > 1) return { text: '等待下一轮', class: 'waiting' }
  return { text: '等待开始', class: 'idle' }
}

export const capacityOf = (room: Pick<LobbyRoom, 'maxMembers'>) => room.maxMembers || 4

export function fillLevel(count: number, capacity: number): 1 | 2 | 3 | 4 {
  if (count >= capacity) return 4
  if (count >= Math.max(1, capacity - 1)) return 3
  return count > 1 ? 2 : 1
}

/** The rooms as listed, the last observed one first. */
export function orderRooms(rooms: readonly LobbyRoom[], observed: string): LobbyRoom[] {
  const at = observed ? rooms.findIndex((room) => room.code.toUpperCase() === observed.toUpperCase()) : -1
  return at > 0 ? [rooms[at], ...rooms.slice(0, at), ...rooms.slice(at + 1)] : [...rooms]
}

export interface CreateForm {
  name: string
  kind: RoomKind
  eraPick: string
  customEra: string
  mode: RecommendMode
  password: string
  isPublic: boolean
  lockJoin: boolean
  maxMembers: 4 | 6
}

export function newCreateForm(): CreateForm {
  return {
    name: '',
    kind: 'starchart',
    eraPick: '古纪',
    customEra: '',
    mode: 'platinum',
    password: '',
    isPublic: true,
    lockJoin: false,
    maxMembers: 4,
  }
}

const chars = (text: string) => [...text]
const isCustomWord = (era: string) => era === 'custom' || era === '自定义'

function aliasEra(era: string): string | undefined {
  const lower = era.toLowerCase()
  return ERA_ALIASES.find(([key, spellings]) => key === era || spellings.some((s) => s.toLowerCase() === lower))?.[0]
}

/** Fills the form for an opening of the create dialog; fields not named keep their values. */
export function prefillCreateForm(form: CreateForm, era = '', kind = '', name = ''): void {
  if (name) form.name = chars(name).slice(0, ROOM_NAME_MAX).join('')
  if (kind === 'storm' || kind === 'custom' || kind === 'starchart') form.kind = kind
  else form.kind = isCustomWord(era) ? 'custom' : 'starchart'
  if (form.kind !== 'custom' && era) form.eraPick = aliasEra(era) ?? (isPresetEra(era) ? era : form.eraPick)
  if (form.kind === 'custom') form.customEra = !era || isCustomWord(era) ? '' : chars(era).slice(0, CUSTOM_ERA_MAX).join('')
}

/** The create dialog's opening asked for by the route's query, or null. */
export function createQuery(query: Record<string, unknown>): { era: string; kind: string; name: string } | null {
  const read = (key: string) => (typeof query[key] === 'string' ? (query[key] as string).trim() : '')
  const era = read('create')
  const kind = read('kind')
  const name = read('name')
  return era || name || kind === 'custom' ? { era, kind, name } : null
}

/** The room code a "room" query sends straight to the room page, or null. */
export function queryRoomCode(value: unknown): string | null {
  const code = typeof value === 'string' ? value.toUpperCase() : ''
  return /^[A-Z0-9]{6}$/.test(code) ? code : null
}

export function createRequest(form: CreateForm): { body: CreateRoomBody } | { error: string } {
  const name = form.name.trim()
  if (!name) return { error: '请输入房间名' }
  if (chars(name).length > ROOM_NAME_MAX) return { error: '房间名最长 8 字' }
  const custom = form.kind === 'custom'
  const era = custom ? chars(form.customEra.trim().replace(/\s+/g, ' ')).slice(0, CUSTOM_ERA_MAX).join('') : form.eraPick
  if (!era) return { error: custom ? '请填写自定义类型' : '请选择房间纪元' }
  if (form.password && !/^[A-Za-z0-9]{1,12}$/.test(form.password)) return { error: '房间密码需为 1-12 位字母或数字，不支持中文' }
  const body: CreateRoomBody = {
    name,
    kind: form.kind,
    era,
    isPublic: form.isPublic,
    lockJoin: form.lockJoin,
    maxMembers: custom ? form.maxMembers : 4,
  }
  if (form.password) body.password = form.password
  return { body }
}

export const cleanCode = (text: string) =>
  text
    .toUpperCase()
    .replace(/[^A-Z0-9]/g, '')
    .slice(0, 6)
export const CODE_CHARS_TEXT = '房间码只能包含字母和数字'
/** Whether typing held a character no code has (blanks around a pasted code aside). */
export const hasStrayCodeChars = (text: string) => /[^A-Za-z0-9]/.test(text.trim())
export const cleanPassword = (text: string) => text.replace(/[^A-Za-z0-9]/g, '').slice(0, PASSWORD_MAX)

export type CheckOutcome =
  | { lockUntil: number }
  | { error: string; hidePassword: true }
  | { hint: string; warn: boolean; showPassword: boolean }
  | null

/** What a join check's answer means for the dialog; the first match wins. */
export function checkOutcome(answer: Partial<JoinCheck>, now: number): CheckOutcome {
  if (typeof answer.lockedUntilMs === 'number' && answer.lockedUntilMs > now) return { lockUntil: answer.lockedUntilMs }
  if (!answer.exists) return { error: '房间不存在或已关闭', hidePassword: true }
  if (answer.joined) return { hint: '你已在该房间中，直接点击加入即可返回', warn: false, showPassword: false }
  if (answer.joinLocked) return { error: '房主已开启限制加入，暂时无法进入', hidePassword: true }
  if (answer.full) return { error: '房间已满员，无法加入', hidePassword: true }
  if (answer.hasPassword) return { hint: '该房间需要密码，请输入后加入', warn: true, showPassword: true }
  return null
}

/** A lock always lasts at least a minute from now, however close the service's end is. */
export const lockEnd = (until: number | undefined, now: number) => Math.max(until ?? 0, now + LOCK_MIN_MS)
export const lockSeconds = (end: number, now: number) => Math.max(0, Math.ceil((end - now) / 1000))
export const lockText = (seconds: number) => `密码错误次数过多，房间码已锁定，请 ${seconds} 秒后再试`
