// The service's account paths: signing in and out, registration, the e-mailed codes and the
// own presence status.
import { api } from './api'
import type { AuthUser } from './auth'

export interface Credentials {
  email: string
  password: string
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
}
