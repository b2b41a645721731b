// The console as its tests open it: a signed-in user of a role, the fake service, and the page
// mounted at a hash.
import { flushPromises, mount } from '@vue/test-utils'
import { vi } from 'vitest'
import type { AuthUser } from '../account/auth'
import { useAuthStore } from '../account/auth'
import { fakeService, reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import WfConfirm from '../shell/kit/WfConfirm.vue'
import AdminPage from './AdminPage.vue'

export const MODERATOR_PERMISSIONS = [
  'overview.view',
  'review.view',
  'review.decide',
  'appeals.view',
  'appeals.decide',
  'penalties.view',
  'penalties.manage',
  'users.view',
]

export function staffUser(role: string, permissions: string[] = []): AuthUser {
  return {
    id: '1',
    uid: 1,
    username: 'staff',
    name: 'staff',
    email: 'staff@corvel.local',
    emailVerified: true,
    role,
    permissions,
    manualStatus: 'online',
  }
}

export const EMPTY_OVERVIEW = {
  days: 14,
  kpis: { pendingReports: 0, activePenalties: 0, pendingAppeals: 0, totalUsers: 0 },
  series: { reports: [], penalties: [], users: [], rooms: [] },
  todo: { reports: [], appeals: [] },
  topTargets: [],
}

export async function openConsole(user: AuthUser, hash: string, answers: Record<string, ServiceAnswer> = {}) {
  const service = fakeService({ 'GET /api/admin/overview': reply(EMPTY_OVERVIEW), ...answers })
  vi.stubGlobal('fetch', service.fetch)
  window.history.replaceState(null, '', `/admin${hash}`)
  useAuthStore().user = user
  const view = mount(
    { components: { AdminPage, WfConfirm }, template: '<AdminPage /><WfConfirm />' },
    {
      global: { stubs: { PageShell: { template: '<div><slot /></div>' }, RouterLink: { template: '<a><slot /></a>' } } },
      attachTo: document.body,
    },
  )
  await settled()
  return { service, view }
}

/** Lets the page read a hash set by a test or by a link, as a browser would tell it. */
export async function goHash(hash: string): Promise<void> {
  window.location.hash = hash
  window.dispatchEvent(new HashChangeEvent('hashchange'))
  await settled()
}

/** Sections load on first visit: wait for their modules, then for what they asked the service. */
async function settled(): Promise<void> {
  await flushPromises()
  await vi.dynamicImportSettled()
  await flushPromises()
}
