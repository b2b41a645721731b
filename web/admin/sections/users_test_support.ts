// A user's profile as the service answers it, for the tests of the directory and the drawer.
import type { AdminUserProfile } from '../admin_types'

export function profileOf(fields: Partial<AdminUserProfile> = {}): AdminUserProfile {
  return {
    user: {
      id: 'u7',
      uid: 1024,
      username: '小明',
      email: 'xm@corvel.local',
      role: 'user',
      created_at: '2026-01-02T03:04:00Z',
      disabled_at: null,
    },
    title: null,
    credit: { score: 100, ledger: [] },
    penalties: [],
    appeals: [],
    ratings: { plus: 0, minus: 0 },
    reportStats: { filed30d: 0, supporters30d: 0, pending: 0, actioned30d: 0 },
    reportsAgainst: [],
    reportsFiled: [],
    blocksAsBlocker: [],
    blocksAsBlocked: [],
    rooms: [],
    history: [],
    alt: { shared: [] },
    ...fields,
  }
}
