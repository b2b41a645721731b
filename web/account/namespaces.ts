// The service areas this client owns, as plain method tables over `api`: sign-in and
// registration, moderation, and site announcements.
import { api } from './api'

export interface Credentials {
  email: string
  password: string
}

export const auth = {
  /** The signed-in user as the session store reads it. */
  me: <User>() => api.get<{ user: User }>('/api/auth/me'),
  login: <User>(body: Credentials) => api.post<{ user: User }>('/api/auth/login', body),
  register: (body: Credentials & { username: string }) => api.post('/api/auth/register', body),
  logout: () => api.post('/api/auth/logout'),
  forgot: (email: string) => api.post('/api/auth/forgot', { email }),
  reset: (body: { email: string; code: string; password: string }) => api.post('/api/auth/reset', body),
  verify: (body: { email: string; code: string }) => api.post('/api/auth/verify', body),
  resendVerify: (email: string) => api.post('/api/auth/resend', { email }),
}

/** Record ids, compared as text. */
export type RecordId = string | number

export interface BlockedUser {
  id: RecordId
  username: string
  created_at: string
}

export const moderation = {
  blocks: () => api.get<{ limit: number; items: BlockedUser[] }>('/api/team/blocks'),
  block: (targetId: RecordId) =>
    api.post<{ already?: boolean; split?: 'left' | 'kicked' }>('/api/team/blocks', { targetId }),
  unblock: (targetId: RecordId) => api.del('/api/team/blocks', { targetId }),
  rate: (body: { roomId: RecordId; ratedId: RecordId; score: number }) => api.post('/api/team/ratings', body),
  report: (body: object) => api.post<{ endorsed?: boolean }>('/api/team/reports', body),
  /** The own moderation record; its fields belong to the personal centre. */
  myModeration: <Record>() => api.get<Record>('/api/team/moderation/mine'),
}

export interface AnnouncementList<Item = unknown> {
  items: Item[]
  history: Item[]
  unreadCount: number
  version: number
}

export const announcements = {
  list: <Item>() => api.get<AnnouncementList<Item>>('/api/announcements'),
  markSeen: () => api.post('/api/announcements/seen'),
}
