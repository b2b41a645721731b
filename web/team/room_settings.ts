// The host's settings form as plain functions: how an opening fills it, what the password
// field says, and what saving sends.
import { CUSTOM_ERA_MAX, ROOM_NAME_MAX } from './lobby_rules'
import type { Room, RoomSettingsBody } from './room_types'
import { isPresetEra } from './vocab'

/** The era pick that stands for a custom type instead of a preset era. */
export const CUSTOM_PICK = '__custom__'
export const ROOM_PASSWORD_RULE = /^[A-Za-z0-9]{1,12}$/
export const PASSWORD_RULE_TEXT = '密码需为 1-12 位字母或数字，不支持中文'

export interface SettingsForm {
  name: string
  eraPick: string
  customEra: string
  isPublic: boolean
  joinLocked: boolean
  friendBypass: boolean
  /** null keeps the password, empty text removes it, anything else replaces it. */
  passwordChange: string | null
  editingPassword: boolean
  passwordInput: string
  error: string
}

export interface OpeningContext {
  custom: boolean
  roundRunning: boolean
  /** A preset era to start on, or the custom pick; empty for none. */
  eraHint: string
}

const chars = (text: string) => [...text]

function openingEra(room: Room, { custom, roundRunning, eraHint }: OpeningContext): Pick<SettingsForm, 'eraPick' | 'customEra'> {
  if (custom || eraHint === CUSTOM_PICK) return { eraPick: CUSTOM_PICK, customEra: custom ? room.era : '' }
  if (!roundRunning && isPresetEra(eraHint)) return { eraPick: eraHint, customEra: '' }
  return { eraPick: isPresetEra(room.era) ? room.era : '古纪', customEra: '' }
}

export function blankSettingsForm(): SettingsForm {
  return {
    name: '',
    eraPick: '古纪',
    customEra: '',
    isPublic: false,
    joinLocked: false,
    friendBypass: false,
    passwordChange: null,
    editingPassword: false,
    passwordInput: '',
    error: '',
  }
}

export function openSettingsForm(room: Room, context: OpeningContext): SettingsForm {
  return {
    ...blankSettingsForm(),
    name: room.name,
    ...openingEra(room, context),
    isPublic: Boolean(room.isPublic),
    joinLocked: Boolean(room.joinLocked),
    friendBypass: Boolean(room.friendBypass),
  }
}

/** What the custom type input holds once "自定义" is picked: what was typed, else the room's own type. */
export function customEraOnPick(form: Pick<SettingsForm, 'customEra'>, room: Room, custom: boolean): string {
  return form.customEra || (custom ? room.era : '')
}

/** Whether the room will have a password once the pending change is saved. */
export function passwordWillBeSet(hasPassword: boolean, change: string | null): boolean {
  return change === null ? hasPassword : change !== ''
}

export function passwordStateNote(hasPassword: boolean, change: string | null): string {
  if (change === null) return hasPassword ? '已设置' : '未设置'
  return change === '' ? '保存后删除密码' : '保存后更新密码'
}

export function roomNameError(name: string): string {
  const trimmed = name.trim()
  if (!trimmed) return '请输入房间名'
  return chars(trimmed).length > ROOM_NAME_MAX ? '房间名最长 8 字' : ''
}

/**
 * The request of a save, the password field already settled. A custom type is trimmed with
 * its runs of blanks made one; a storm room stays a storm room unless a custom type is picked.
 */
export function settingsRequest(form: SettingsForm, room: Room): { body: RoomSettingsBody } | { error: string } {
  const nameError = roomNameError(form.name)
  if (nameError) return { error: nameError }
  const custom = form.eraPick === CUSTOM_PICK
  const era = custom ? form.customEra.trim().replace(/\s+/g, ' ') : form.eraPick
  if (custom && !era) return { error: '请输入自定义类型' }
  if (custom && chars(era).length > CUSTOM_ERA_MAX) return { error: '自定义类型最长 6 字' }
  const body: RoomSettingsBody = {
    name: form.name.trim(),
    era,
    kind: custom ? 'custom' : room.kind === 'storm' ? 'storm' : 'starchart',
    isPublic: form.isPublic,
    joinLocked: form.joinLocked,
    friendBypass: form.friendBypass,
  }
  if (form.passwordChange !== null) body.password = form.passwordChange
  return { body }
}
