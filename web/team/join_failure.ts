// What a refused join does to the dialog that asked, in the lobby and on the room page.
// Both read the service's error codes the same way; they differ in where a user ends up.
import { normalizeError } from '../account/api_error'

export interface JoinFailureEffect {
  lockUntil?: number
  error?: string
  /** true shows the password field, false hides it, absent leaves it. */
  showPassword?: boolean
  close?: boolean
  toast?: string
  /** Where to go; the room page replaces its route, the lobby pushes. */
  route?: string
}

export type JoinPlace = 'lobby' | 'room'

const PASSWORD_NEEDED = '该房间需要密码'

function field(value: unknown, name: string): unknown {
  return typeof value === 'object' && value !== null ? Reflect.get(value, name) : undefined
}

function rawMessage(error: unknown): string {
  const message = field(error, 'message')
  return typeof message === 'string' ? message : ''
}

export function joinFailure(error: unknown, place: JoinPlace): JoinFailureEffect {
  const { code, status, payload } = normalizeError(error)
  const message = rawMessage(error)
  if (code === 'ROOM_PASSWORD_LOCKED') {
    const until = field(payload, 'lockedUntilMs')
    return { lockUntil: typeof until === 'number' ? until : 0 }
  }
  if (code === 'ROOM_PASSWORD' && place === 'room') {
    return { showPassword: true, error: message === PASSWORD_NEEDED ? '该房间需要密码，请输入后加入' : message }
  }
  if (code === 'ROOM_PASSWORD' && message === PASSWORD_NEEDED) return { showPassword: true, error: '该房间需要密码，请输入后再加入' }
  if (code === 'ROOM_JOIN_LOCKED') return place === 'lobby' ? { error: message, showPassword: false } : { error: message }
  if (code === 'ROOM_ALREADY_IN_ROOM') {
    const roomCode = field(payload, 'roomCode')
    const target = typeof roomCode === 'string' && roomCode !== '' ? `/team/${roomCode}` : place === 'room' ? '/team' : undefined
    return { close: true, toast: message || '你已在另一个房间中', route: target }
  }
  if (status === 429 || message.includes('太频繁')) return { toast: message }
  if (place === 'lobby') return status === 403 ? { error: message, showPassword: true } : { error: message }
  return { toast: status === 404 ? '房间不存在或已关闭' : message, route: '/team' }
}
