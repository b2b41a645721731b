import { describe, expect, it } from 'vitest'
import { ApiError } from '../account/api_error'
import { joinFailure } from './join_failure'

const refused = (message: string, status: number, payload: Record<string, unknown> = {}) => new ApiError(message, status, payload)

describe('refused joins', () => {
  it.each([
    {
      case: 'lock',
      error: refused('锁定', 423, { code: 'ROOM_PASSWORD_LOCKED', lockedUntilMs: 5 }),
      lobby: { lockUntil: 5 },
      room: { lockUntil: 5 },
    },
    {
      case: 'password needed',
      error: refused('该房间需要密码', 403, { code: 'ROOM_PASSWORD' }),
      lobby: { showPassword: true, error: '该房间需要密码，请输入后再加入' },
      room: { showPassword: true, error: '该房间需要密码，请输入后加入' },
    },
    {
      case: 'wrong password',
      error: refused('密码错误', 403, { code: 'ROOM_PASSWORD' }),
      lobby: { showPassword: true, error: '密码错误' },
      room: { showPassword: true, error: '密码错误' },
    },
    {
      case: 'join locked',
      error: refused('限制加入', 403, { code: 'ROOM_JOIN_LOCKED' }),
      lobby: { error: '限制加入', showPassword: false },
      room: { error: '限制加入' },
    },
    {
      case: 'in another room',
      error: refused('', 409, { code: 'ROOM_ALREADY_IN_ROOM', roomCode: 'XY9876' }),
      lobby: { close: true, toast: '你已在另一个房间中', route: '/team/XY9876' },
      room: { close: true, toast: '你已在另一个房间中', route: '/team/XY9876' },
    },
    {
      case: 'in another room, no code',
      error: refused('已在房间', 409, { code: 'ROOM_ALREADY_IN_ROOM' }),
      lobby: { close: true, toast: '已在房间', route: undefined },
      room: { close: true, toast: '已在房间', route: '/team' },
    },
    { case: 'too many tries', error: refused('慢点', 429), lobby: { toast: '慢点' }, room: { toast: '慢点' } },
    { case: 'too often by text', error: refused('请求太频繁', 400), lobby: { toast: '请求太频繁' }, room: { toast: '请求太频繁' } },
    { case: 'gone', error: refused('没了', 404), lobby: { error: '没了' }, room: { toast: '房间不存在或已关闭', route: '/team' } },
    {
      case: 'other 403',
      error: refused('不行', 403),
      lobby: { error: '不行', showPassword: true },
      room: { toast: '不行', route: '/team' },
    },
  ])('$case', ({ error, lobby, room }) => {
    expect(joinFailure(error, 'lobby')).toEqual(lobby)
    expect(joinFailure(error, 'room')).toEqual(room)
  })
})
