import { useAuthStore } from '../account/auth'
import { hasAdminPermission } from './admin_rules'

/** Whether the signed-in user holds a permission of the console. */
export function useAdminPermission(): (perm: string) => boolean {
  const auth = useAuthStore()
  return (perm) => hasAdminPermission(auth.user, perm)
}
