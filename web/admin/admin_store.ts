// The console's state while the page lives: its place (read from the address's hash) and the
// pending counts of the moderation link.
import { defineStore } from 'pinia'
import { reactive, ref } from 'vue'
import { adminHash, parseAdminHash, type AdminRoute } from './admin_rules'

export interface AdminBadges {
  reports: number
  appeals: number
}

export const useAdminStore = defineStore('admin', () => {
  const adminRoute = ref<AdminRoute>(parseAdminHash(window.location.hash))
  const adminBadges = reactive<AdminBadges>({ reports: 0, appeals: 0 })

  function readHash(): void {
    adminRoute.value = parseAdminHash(window.location.hash)
  }

  /** Sets the hash (a new history entry), or re-reads it when it is unchanged. */
  function go(name: string, query: Record<string, string | number | undefined> = {}): void {
    const hash = adminHash(name, query)
    if (window.location.hash === hash) readHash()
    else window.location.hash = hash
  }

  /** Replaces the hash without a new history entry, and re-reads it. */
  function replace(name: string, query: Record<string, string | number | undefined> = {}): void {
    const url = new URL(window.location.href)
    url.hash = adminHash(name, query)
    window.history.replaceState(window.history.state, '', url)
    readHash()
  }

  return { adminRoute, adminBadges, readHash, go, replace }
})
