// The service's account paths: signing in and out, registration, the e-mailed codes, the own
// presence status, and the personal centre's figures, password change and sessions.
import { api } from './api'
import type { AuthUser } from './auth'

export interface Credentials {
  email: string
  password: string
}

/** The personal centre's figures. */
export interface AccountOverview {
  memberDays: number
  stock: number
  kinds: number
  rooms: number
  drops: number
  credit: number
}

/** A session as the service lists it: named by a public id, never by its token. */
export interface SessionAnswer {
  id?: unknown
  device?: unknown
  createdAt?: unknown
  lastSeenAt?: unknown
  current?: unknown
}

export interface PasswordChange {
  code: string
  newPassword: string
  oldPassword: string
}

export const accountApi = {
  /** The signed-in user as the session store reads it. */
  me: () => api.get<{ user: AuthUser | null }>('/api/auth/me'),
  login: (body: Credentials) => api.post<{ user: AuthUser }>('/api/auth/login', body),
  register: (body: Credentials & { username: string }) => api.post('/api/auth/register', body),
  logout: () => api.post('/api/auth/logout'),
  forgot: (email: string) => api.post('/api/auth/forgot', { email }),
  reset: (body: { email: string; code: string; password: string }) => api.post('/api/auth/reset', body),
  verify: (body: { email: string; code: string }) => api.post('/api/auth/verify', body),
  resendVerify: (email: string) => api.post('/api/auth/resend', { email }),
  setStatus: (status: string) => api.put<{ status?: string }>('/api/auth/status', { status }),
  overview: () => api.get<AccountOverview>('/api/auth/overview'),
  requestPasswordCode: () => api.post<{ cooldownSec?: number }>('/api/auth/password/code', {}),
  changePassword: (body: PasswordChange) => api.put('/api/auth/password', body),
  sessions: () => api.get<{ sessions?: SessionAnswer[] }>('/api/auth/sessions'),
  revokeSession: (id: string) => api.del(`/api/auth/sessions/${encodeURIComponent(id)}`),
  revokeOthers: () => api.post<{ revoked?: number }>('/api/auth/sessions/revoke-others', {}),
}
