// The service's social paths that the frame calls.
import { api } from '../account/api'
import type { NotificationItem } from './social_store'

export type NotificationTarget = { id: string } | { all: true }

export const socialApi = {
  notifications: () => api.get<{ unread: number; items: NotificationItem[] }>('/api/team/notifications'),
  markRead: (body: NotificationTarget) => api.post('/api/team/notifications/read', body),
  delNotifications: (body: NotificationTarget) => api.post('/api/team/notifications/delete', body),
  setState: (ingame: boolean) => api.post('/api/me/state', { ingame }),
}
