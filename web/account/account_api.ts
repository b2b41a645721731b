// The service's account paths that the frame calls.
import { api } from './index'

export const accountApi = {
  setStatus: (status: string) => api.put<{ status?: string }>('/api/auth/status', { status }),
}
