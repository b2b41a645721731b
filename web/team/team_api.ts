// The service's team-room paths. A code reaches a path only when it is a room code the
// service could have issued, and always encoded: a code from a link or a query must not be
// able to name another path.
import { api } from '../account/api'
import { ApiError } from '../account/api_error'
import type { RecordId } from '../account/record_id'
import { isRoomCode } from '../shell/clipboard/room_links'
import type {
  BlockList,
  ChatPage,
  CreateRoomBody,
  JoinCheck,
  LobbyAnswer,
  ModerationRecord,
  RoomChatMessage,
  RoomSettingsBody,
  RoomState,
  SlotBody,
} from './room_types'
import type { RoomHistory, SelectionsAnswer, StockAnswer } from './record/record_types'

export const INVALID_ROOM_CODE = '房间码无效'

/** The path of one room, or of something under it; throws for anything but a room code. */
export function roomPath(code: string, tail = ''): string {
  if (!isRoomCode(code)) throw new ApiError(INVALID_ROOM_CODE, 400, { code: 'ROOM_CODE_INVALID' })
  return `/api/team/rooms/${encodeURIComponent(code)}${tail}`
}

function query(fields: Record<string, string | number | undefined>): string {
  const pairs = Object.entries(fields).filter((pair): pair is [string, string | number] => pair[1] !== undefined)
  return pairs.map(([name, value]) => `${name}=${encodeURIComponent(value)}`).join('&')
}

// A bad code fails like a request would, so callers have one error path.
function inRoom<T>(code: string, send: (path: string) => Promise<T>, tail = ''): Promise<T> {
  try {
    return send(roomPath(code, tail))
  } catch (error) {
    return Promise.reject(error)
  }
}

const postState = (code: string, tail: string, body?: unknown) => inRoom(code, (path) => api.post<RoomState>(path, body), tail)

export const team = {
  lobby: () => api.get<LobbyAnswer>('/api/team/lobby'),
  createRoom: (body: CreateRoomBody) => api.post<{ room: { code: string; recommendMode?: string } }>('/api/team/rooms', body),
  joinCheck: (code: string) => inRoom(code, (path) => api.get<JoinCheck>(path), '/join-check'),
  join: (body: { code: string; password?: string }) => api.post<RoomState>('/api/team/rooms/join', body),
  state: (code: string) => inRoom(code, (path) => api.get<RoomState>(path)),
  eventsUrl: (code: string) => roomPath(code, '/events'),
  leave: (code: string) => inRoom(code, (path) => api.post<{ dissolved?: boolean } | null>(path), '/leave'),
  heartbeat: (code: string, visible = true, ingame = false) =>
    inRoom(code, (path) => api.post(path), `/heartbeat?${query({ visible: visible ? 1 : 0, ingame: ingame ? 1 : 0 })}`),
  slot: (code: string, body: SlotBody) => postState(code, '/slot', body),
  settings: (code: string, body: RoomSettingsBody) => postState(code, '/settings', body),
  kick: (code: string, userId: RecordId) => postState(code, '/kick', { userId }),
  disband: (code: string) => inRoom(code, (path) => api.post(path), '/disband'),
  continueRound: (code: string) => postState(code, '/continue'),
  cancelRound: (code: string) => postState(code, '/cancel'),
  slotRole: (code: string, body: { slot: number; role: string }) => postState(code, '/slot-role', body),
  moveSeat: (code: string, body: { slot: number; userId?: RecordId }) => postState(code, '/move-seat', body),
  selections: (code: string) => inRoom(code, (path) => api.get<SelectionsAnswer>(path), '/selections'),
  toggleSelection: (code: string, body: { roundNumber: number; itemName: string; slot: number }) =>
    inRoom(code, (path) => api.post<SelectionsAnswer>(path, body), '/selections'),
  stockMine: (code: string) => inRoom(code, (path) => api.post<StockAnswer>(path), '/stock-mine'),
  history: (code: string) => inRoom(code, (path) => api.get<RoomHistory>(path), '/history'),
  messages: (code: string, { limit = 50, before }: { limit?: number; before?: string } = {}) =>
    inRoom(code, (path) => api.get<ChatPage>(path), `/messages?${query({ limit, before })}`),
  /** Messages newer than `after`, for catching up after the stream came back. */
  messagesAfter: (code: string, after: string | undefined, limit = 100) =>
    inRoom(code, (path) => api.get<ChatPage>(path), `/messages?${query({ limit, after })}`),
  sendMessage: (code: string, body: string) => inRoom(code, (path) => api.post<{ message?: RoomChatMessage }>(path, { body }), '/messages'),
  muteAll: (code: string, muted: boolean) => postState(code, '/chat-mute', { muted }),
  muteMember: (code: string, userId: RecordId, muted: boolean) => postState(code, '/member-mute', { userId, muted }),
  goodbye: (code: string) => inRoom(code, (path) => api.post(path), '/goodbye'),
  warframes: () => api.get<{ data?: { name: string }[] }>('/api/team/warframes'),
  knock: (code: string) => inRoom(code, (path) => api.post(path), '/knock'),
  knockResolve: (code: string, userId: string, approve: boolean) =>
    inRoom(code, (path) => api.post<{ ok: boolean; reason?: string }>(path, { userId, approve }), '/knock-resolve'),
}

/** What the user holds against other players: blocks, ratings and reports. */
export const moderation = {
  blocks: () => api.get<BlockList>('/api/team/blocks'),
  block: (targetId: RecordId) => api.post<{ already?: boolean; split?: 'left' | 'kicked' }>('/api/team/blocks', { targetId }),
  unblock: (targetId: RecordId) => api.del('/api/team/blocks', { targetId }),
  rate: (body: { roomId: RecordId; ratedId: RecordId; score: number }) => api.post('/api/team/ratings', body),
  report: (body: object) => api.post<{ endorsed?: boolean }>('/api/team/reports', body),
  /** The own moderation record. */
  mine: () => api.get<ModerationRecord>('/api/team/moderation/mine'),
  appeal: (actionId: RecordId, reason: string) => api.post('/api/team/appeals', { actionId, reason }),
}
