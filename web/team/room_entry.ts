// Entering the room page: the code is checked, the page's data loads in parallel, then the
// room is read. The answer decides: a member enters, a non-member is asked to join, anything
// else goes back to the lobby with a toast.
import type { LocationQuery } from 'vue-router'
import { normalizeError } from '../account/api_error'
import { errorMessage } from '../shell/format/error_message'
import type { RoomState } from './room_types'
import { team } from './team_api'

export type EntryOutcome = { enter: RoomState } | { join: { code: string; password: string } } | { leave: { toast: string } }

export interface EntryDeps {
  /** The loads the page needs before it shows a room; none of them may reject. */
  loadPageData: () => Promise<void>
  readRoom: (code: string) => Promise<RoomState>
}

export const defaultEntryDeps = (loadPageData: () => Promise<void>): EntryDeps => ({ loadPageData, readRoom: team.state })

export function routeRoomCode(param: unknown, query: unknown): string {
  const raw = Array.isArray(param) ? param[0] : param
  const code = raw === undefined || raw === null || raw === '' ? query : raw
  return typeof code === 'string' ? code.toUpperCase() : ''
}

/**
 * The room password an invite link carried, and the query to show without it (null when there
 * was none): the address bar, the history and anything that reads them keep no password.
 */
export function takeInvitePassword(query: LocationQuery): { password: string; rest: LocationQuery | null } {
  if (!('pwd' in query)) return { password: '', rest: null }
  const { pwd, ...rest } = query
  return { password: typeof pwd === 'string' ? pwd : '', rest }
}

export async function enterRoomPage(code: string, invitePassword: string, deps: EntryDeps): Promise<EntryOutcome> {
  if (!/^[A-Z0-9]{6}$/.test(code)) return { leave: { toast: '房间码无效' } }
  await deps.loadPageData()
  try {
    return { enter: await deps.readRoom(code) }
  } catch (error) {
    const { status } = normalizeError(error)
    if (status === 403) return { join: { code, password: invitePassword } }
    return { leave: { toast: status === 404 ? '房间不存在或已关闭' : errorMessage(error, '操作失败') } }
  }
}
