// The service's announcement paths: the list under the title bar and the seen mark.
import { api } from '../../account/api'
import type { AnnouncementList } from './announcements'

export const announcements = {
  list: () => api.get<Partial<AnnouncementList> | null>('/api/announcements'),
  markSeen: () => api.post('/api/announcements/seen'),
}
