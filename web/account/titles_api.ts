// The service's title paths: the whole catalogue, the own titles, and wearing or taking one off.
import { api } from './api'
import type { OwnTitle, Title } from './titles'

export const titlesApi = {
  catalog: () => api.get<{ titles?: Title[] }>('/api/titles'),
  mine: () => api.get<{ titles?: OwnTitle[] }>('/api/user/titles'),
  equip: (titleId: number, equipped: boolean) => api.put('/api/user/titles', { titleId, equipped }),
}
