// The staff service's paths, all of them: the console's sections reach the service only here.
// Every id and every typed text goes into a path or a query encoded.
import { api } from '../account/api'
import type { RecordId } from '../account/record_id'
import type {
  AdminAnnouncement,
  AdminAppeal,
  AdminOverview,
  AdminPenalty,
  AdminReport,
  AdminTitle,
  AdminUser,
  AdminUserProfile,
  AliasEntry,
  AnnouncementBody,
  AppealDecision,
  ApplyPenaltyBody,
  FeedbackItem,
  ReportDecision,
  ReportThread,
  ServiceSettings,
  SettingsBody,
} from './admin_types'

const segment = (id: RecordId) => encodeURIComponent(String(id))

/** "a=1&b=2" of the fields given; an undefined field is left out, an empty one is sent empty. */
function query(fields: Record<string, string | number | undefined>): string {
  const pairs = Object.entries(fields).filter((pair): pair is [string, string | number] => pair[1] !== undefined)
  return pairs.map(([name, value]) => `${name}=${encodeURIComponent(value)}`).join('&')
}

export interface UsersQuery {
  page?: number
  pageSize?: number
  kw?: string
}

export interface ReportsQuery {
  status?: string
  category?: string
  page?: number
  pageSize?: number
}

export interface PenaltiesQuery {
  active?: boolean
  page?: number
  pageSize?: number
}

export interface Paged<T> {
  items: T[]
  total: number
}

export const admin = {
  overview: (days: number | string = 14) => api.get<AdminOverview>(`/api/admin/overview?${query({ days })}`),
  users: ({ page = 1, pageSize = 9, kw }: UsersQuery = {}) =>
    api.get<Paged<AdminUser> & { pageSize: number }>(`/api/admin/users/list?${query({ page, pageSize, kw: kw || undefined })}`),
  searchUsers: (kw: string) => api.get<{ items: AdminUser[] }>(`/api/admin/users/search?${query({ kw })}`),
  userProfile: (id: RecordId) => api.get<AdminUserProfile>(`/api/admin/users/${segment(id)}/profile`),
  /** Gives a user a role; only holders of "roles.manage", and nobody their own. */
  setRole: (userId: RecordId, role: string) => api.post('/api/admin/users/role', { userId, role }),

  reports: ({ status = '', category = '', page = 1, pageSize = 16 }: ReportsQuery = {}) =>
    api.get<Paged<AdminReport>>(`/api/admin/reports?${query({ status, category, page, pageSize })}`),
  reportThread: (id: RecordId) => api.get<ReportThread>(`/api/admin/reports/${segment(id)}/thread`),
  reviewReport: (body: ReportDecision) => api.post('/api/admin/reports/review', body),

  penalties: ({ active = false, page = 1, pageSize = 16 }: PenaltiesQuery = {}) =>
    api.get<Paged<AdminPenalty>>(`/api/admin/penalties?${query({ active: active ? 1 : '', page, pageSize })}`),
  applyPenalty: (body: ApplyPenaltyBody) => api.post('/api/admin/penalties', body),
  liftPenalty: (id: RecordId) => api.post('/api/admin/penalties/lift', { actionId: id }),

  appeals: (status = '') => api.get<{ items: AdminAppeal[] }>(`/api/admin/appeals${status ? `?${query({ status })}` : ''}`),
  decideAppeal: (body: { appealId: RecordId; decision: AppealDecision; days: string }) => api.post('/api/admin/appeals/decide', body),

  feedbackList: () => api.get<{ items: FeedbackItem[] }>('/api/admin/feedback'),
  feedbackSetStatus: (id: RecordId, status: string) => api.post('/api/admin/feedback/status', { id, status }),

  announcements: () => api.get<{ items: AdminAnnouncement[] }>('/api/admin/announcements'),
  createAnnouncement: (body: AnnouncementBody) => api.post('/api/admin/announcements', body),
  updateAnnouncement: (id: RecordId, body: AnnouncementBody | { published: boolean }) =>
    api.put(`/api/admin/announcements/${segment(id)}`, body),
  deleteAnnouncement: (id: RecordId) => api.del(`/api/admin/announcements/${segment(id)}`),

  titles: () => api.get<{ titles: AdminTitle[] }>('/api/admin/titles'),
  createTitle: (body: { displayName: string; color: string }) => api.post('/api/admin/titles', body),
  updateTitle: (body: { id: RecordId; displayName: string; color: string }) => api.put('/api/admin/titles', body),
  deleteTitle: (id: RecordId) => api.del('/api/admin/titles', { id }),
  grantTitle: (body: { targetUserId: RecordId; titleId: RecordId }) => api.post('/api/admin/users/titles', body),
  revokeTitle: (body: { targetUserId: RecordId; titleId: RecordId }) => api.del('/api/admin/users/titles', body),

  settings: () => api.get<ServiceSettings>('/api/admin/settings'),
  writeSettings: (body: SettingsBody) => api.put('/api/admin/settings', body),
  syncWarframes: () => api.post<{ synced: boolean; count?: number }>('/api/admin/warframes/sync', {}),
  aliases: () => api.get<{ aliases: AliasEntry[] }>('/api/admin/aliases'),
  writeAliases: (aliases: AliasEntry[]) => api.put<{ count?: number }>('/api/admin/aliases', { aliases }),
}
