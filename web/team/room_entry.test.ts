import { describe, expect, it, vi } from 'vitest'
import type { LocationQuery } from 'vue-router'
import { ApiError } from '../account/api_error'
import { enterRoomPage, routeRoomCode, takeInvitePassword } from './room_entry'
import type { RoomState } from './room_types'

const state: RoomState = { room: { id: 1, code: 'ABC123', name: 'x', era: '古纪', hostUserId: 1 } }

describe('entering the room page', () => {
  it.each<{ query: LocationQuery; password: string; rest: LocationQuery | null }>([
    { query: {}, password: '', rest: null },
    { query: { pwd: 'Ab12' }, password: 'Ab12', rest: {} },
    { query: { pwd: 'Ab12', from: 'tray' }, password: 'Ab12', rest: { from: 'tray' } },
    { query: { pwd: ['a', 'b'] }, password: '', rest: {} },
    { query: { pwd: null }, password: '', rest: {} },
  ])('an invite password in $query is taken off the address', ({ query, password, rest }) => {
    expect(takeInvitePassword(query)).toEqual({ password, rest })
  })

  it.each([
    { param: 'abc123', query: undefined, code: 'ABC123' },
    { param: undefined, query: 'xy12zz', code: 'XY12ZZ' },
    { param: ['abc123'], query: undefined, code: 'ABC123' },
    { param: 'ABC12', query: undefined, code: 'ABC12' },
  ])('route code from $param / $query', ({ param, query, code }) => {
    expect(routeRoomCode(param, query)).toBe(code)
  })

  it.each([
    { case: 'read answers', read: async () => state, outcome: { enter: state } },
    {
      case: '403: not a member',
      read: async () => Promise.reject(new ApiError('不是成员', 403, null)),
      outcome: { join: { code: 'ABC123', password: 'pw1' } },
    },
    { case: '404', read: async () => Promise.reject(new ApiError('x', 404, null)), outcome: { leave: { toast: '房间不存在或已关闭' } } },
    { case: '500', read: async () => Promise.reject(new ApiError('服务器坏了', 500, null)), outcome: { leave: { toast: '服务器坏了' } } },
    {
      case: 'no answer',
      read: async () => Promise.reject(new ApiError('无法连接服务器', 0, null)),
      outcome: { leave: { toast: '无法连接服务器' } },
    },
  ])('$case', async ({ read, outcome }) => {
    const loads = vi.fn(async () => undefined)
    const readRoom = vi.fn(read)
    await expect(enterRoomPage('ABC123', 'pw1', { loadPageData: loads, readRoom })).resolves.toEqual(outcome)
    expect(loads).toHaveBeenCalledBefore(readRoom)
  })

  it.each(['ABC12', 'ABC1234', 'AB-123', ''])('an invalid code %j loads nothing and leaves', async (code) => {
    const loads = vi.fn(async () => undefined)
    const readRoom = vi.fn(async () => state)
    await expect(enterRoomPage(code, '', { loadPageData: loads, readRoom })).resolves.toEqual({ leave: { toast: '房间码无效' } })
    expect(loads).not.toHaveBeenCalled()
    expect(readRoom).not.toHaveBeenCalled()
  })
})
