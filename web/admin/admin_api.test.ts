import { afterEach, describe, expect, it, vi } from 'vitest'
import { fakeService, reply } from '../shell/bridge/fake_service'
import { admin } from './admin_api'

afterEach(() => vi.unstubAllGlobals())

const odd = 'a/b?c#d'

describe('the staff API', () => {
  it.each([
    ['overview by default', () => admin.overview(), 'GET /api/admin/overview?days=14', undefined],
    ['overview of all time', () => admin.overview('all'), 'GET /api/admin/overview?days=all', undefined],
    ['users without keyword', () => admin.users(), 'GET /api/admin/users/list?page=1&pageSize=9', undefined],
    [
      'users by keyword',
      () => admin.users({ page: 2, kw: '张&三' }),
      'GET /api/admin/users/list?page=2&pageSize=9&kw=%E5%BC%A0%26%E4%B8%89',
      undefined,
    ],
    ['search', () => admin.searchUsers('a b'), 'GET /api/admin/users/search?kw=a%20b', undefined],
    ['a profile, id encoded', () => admin.userProfile(odd), 'GET /api/admin/users/a%2Fb%3Fc%23d/profile', undefined],
    ['a role', () => admin.setRole('42', 'moderator'), 'POST /api/admin/users/role', { userId: '42', role: 'moderator' }],
    ['reports by default', () => admin.reports(), 'GET /api/admin/reports?status=&category=&page=1&pageSize=16', undefined],
    [
      'reports filtered',
      () => admin.reports({ status: 'pending', category: 'a&b', pageSize: 1 }),
      'GET /api/admin/reports?status=pending&category=a%26b&page=1&pageSize=1',
      undefined,
    ],
    ['a report thread, id encoded', () => admin.reportThread(odd), 'GET /api/admin/reports/a%2Fb%3Fc%23d/thread', undefined],
    [
      'a report decided',
      () => admin.reviewReport({ reportId: '9', decision: 'dismissed', penalty: { penalizeReporter: true } }),
      'POST /api/admin/reports/review',
      { reportId: '9', decision: 'dismissed', penalty: { penalizeReporter: true } },
    ],
    [
      'penalties active',
      () => admin.penalties({ active: true, pageSize: 1 }),
      'GET /api/admin/penalties?active=1&page=1&pageSize=1',
      undefined,
    ],
    ['penalties all', () => admin.penalties({ page: 3 }), 'GET /api/admin/penalties?active=&page=3&pageSize=16', undefined],
    [
      'a penalty applied',
      () => admin.applyPenalty({ targetId: '5', action: 'warn', days: '', reason: 'x', reportIds: [] }),
      'POST /api/admin/penalties',
      { targetId: '5', action: 'warn', days: '', reason: 'x', reportIds: [] },
    ],
    ['a penalty lifted', () => admin.liftPenalty('7'), 'POST /api/admin/penalties/lift', { actionId: '7' }],
    ['appeals, all', () => admin.appeals(), 'GET /api/admin/appeals', undefined],
    ['appeals by status', () => admin.appeals('a b'), 'GET /api/admin/appeals?status=a%20b', undefined],
    [
      'an appeal decided',
      () => admin.decideAppeal({ appealId: '3', decision: 'reduced', days: '2' }),
      'POST /api/admin/appeals/decide',
      { appealId: '3', decision: 'reduced', days: '2' },
    ],
    ['feedback', () => admin.feedbackList(), 'GET /api/admin/feedback', undefined],
    ['feedback marked', () => admin.feedbackSetStatus('4', 'resolved'), 'POST /api/admin/feedback/status', { id: '4', status: 'resolved' }],
    ['announcements', () => admin.announcements(), 'GET /api/admin/announcements', undefined],
    [
      'an announcement made',
      () => admin.createAnnouncement({ title: 't', body: 'b', type: 'notice', pinned: false, published: true, startsAt: '', endsAt: '' }),
      'POST /api/admin/announcements',
      { title: 't', body: 'b', type: 'notice', pinned: false, published: true, startsAt: '', endsAt: '' },
    ],
    [
      'an announcement taken down',
      () => admin.updateAnnouncement(odd, { published: false }),
      'PUT /api/admin/announcements/a%2Fb%3Fc%23d',
      { published: false },
    ],
    ['an announcement deleted', () => admin.deleteAnnouncement(odd), 'DELETE /api/admin/announcements/a%2Fb%3Fc%23d', undefined],
    ['titles', () => admin.titles(), 'GET /api/admin/titles', undefined],
    [
      'a title made',
      () => admin.createTitle({ displayName: 'x', color: '#fff' }),
      'POST /api/admin/titles',
      { displayName: 'x', color: '#fff' },
    ],
    [
      'a title changed',
      () => admin.updateTitle({ id: '1', displayName: 'x', color: '#fff' }),
      'PUT /api/admin/titles',
      { id: '1', displayName: 'x', color: '#fff' },
    ],
    ['a title deleted', () => admin.deleteTitle('1'), 'DELETE /api/admin/titles', { id: '1' }],
    [
      'a title granted',
      () => admin.grantTitle({ targetUserId: '2', titleId: '1' }),
      'POST /api/admin/users/titles',
      { targetUserId: '2', titleId: '1' },
    ],
    [
      'a title revoked',
      () => admin.revokeTitle({ targetUserId: '2', titleId: '1' }),
      'DELETE /api/admin/users/titles',
      { targetUserId: '2', titleId: '1' },
    ],
    ['settings', () => admin.settings(), 'GET /api/admin/settings', undefined],
    [
      'settings written',
      () => admin.writeSettings({ smtpHost: 'h', smtpPort: 465, smtpUser: 'u', smtpPass: '', smtpFrom: '', warframeSyncUrl: '' }),
      'PUT /api/admin/settings',
      { smtpHost: 'h', smtpPort: 465, smtpUser: 'u', smtpPass: '', smtpFrom: '', warframeSyncUrl: '' },
    ],
    ['a sync', () => admin.syncWarframes(), 'POST /api/admin/warframes/sync', {}],
    ['aliases', () => admin.aliases(), 'GET /api/admin/aliases', undefined],
    [
      'aliases written',
      () => admin.writeAliases([{ alias: 'a', target: 'b' }]),
      'PUT /api/admin/aliases',
      { aliases: [{ alias: 'a', target: 'b' }] },
    ],
  ])('%s', async (_case, call, sent, body) => {
    const service = fakeService()
    const [method, path] = sent.split(' ') as [string, string]
    service.routes[`${method} ${new URL(path, 'http://x').pathname}`] = reply({})
    vi.stubGlobal('fetch', service.fetch)
    await call()
    expect(service.sent()).toEqual([sent])
    expect(service.calls[0]!.body).toEqual(body)
  })
})
