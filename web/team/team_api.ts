// The service's team-room paths that the frame calls.
import { api } from '../account'

export const team = {
  join: (body: { code: string; password?: string }) => api.post('/api/team/rooms/join', body),
}
