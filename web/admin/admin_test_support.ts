// The console as its tests open it: a signed-in user of a role, the fake service, the page
// mounted at a hash, and each case starting clean.
import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, vi } from 'vitest'
import type { AuthUser } from '../account/auth'
import { useAuthStore } from '../account/auth'
import { fakeService, reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import { resetConfirm } from '../shell/kit/confirm'
import WfConfirm from '../shell/kit/WfConfirm.vue'
import { resetAdminConfirm } from './admin_confirm'
import { resetAdminToast } from './admin_toast'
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

/** Every case of the file with a fresh store and no toast or confirmation left over, and the page
 * and its stubbed globals gone after it. */
export function useConsoleCases(): void {
  enableAutoUnmount(afterEach)
  beforeEach(() => {
    setActivePinia(createPinia())
    resetAdminToast()
    resetAdminConfirm()
    resetConfirm()
  })
  afterEach(() => vi.unstubAllGlobals())
}
