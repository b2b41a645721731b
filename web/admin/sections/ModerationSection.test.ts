import { flushPromises } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { reply, type ServiceCall } from '../../shell/bridge/fake_service'
import { useConfirmState } from '../../shell/kit/confirm'
import { MODERATOR_PERMISSIONS, openConsole, staffUser, useConsoleCases } from '../admin_test_support'
import { useAdminToastState } from '../admin_toast'
import type { AdminAppeal, AdminPenalty, AdminReport } from '../admin_types'
// The section's modules, transformed once before any case rather than inside the first one.
import './ModerationSection.vue'

useConsoleCases()

const moderator = staffUser('moderator', MODERATOR_PERMISSIONS)
const MARKUP_NAME = '<img src=x onerror=alert(1)>'

const report = (fields: Partial<AdminReport> = {}): AdminReport => ({
  id: 'r/1',
  category: 'fake_drop',
  status: 'pending',
  detail: '',
  target_id: 'u-target-123456',
  target_name: MARKUP_NAME,
  target_email: 'a@corvel.local',
  reporter_id: 'u-b',
  reporter_name: 'B',
  created_at: '2026-05-01T10:00:00.000Z',
  decided_at: null,
  endorsement_count: 0,
  multiReport: false,
  targetStats: { filed30d: 1, supporters30d: 1, pending: 1 },
  evidence: JSON.stringify({ chatMessage: { body: '<b>假出货</b>', author: 'A', context: [{ author: 'B', body: '你骗人' }] } }),
  ...fields,
})

const penalty: AdminPenalty = {
  id: 'p1',
  action: 'room_create_ban',
  reason: '刷屏',
  target_id: 'u-target',
  target_name: MARKUP_NAME,
  target_email: null,
  starts_at: '2026-05-01T10:00:00.000Z',
  ends_at: '2099-05-08T10:00:00.000Z',
  lifted_at: null,
  created_at: '2026-05-01T10:00:00.000Z',
}

const appeal: AdminAppeal = {
  id: 'a1',
  action: 'room_create_ban',
  status: 'pending',
  reason: '我没有',
  penalty_reason: '刷屏',
  user_id: 'u-target',
  user_name: 'A',
  user_email: 'a@corvel.local',
  starts_at: '2026-05-01T10:00:00.000Z',
  ends_at: '2026-05-08T10:00:00.000Z',
  created_at: '2026-05-02T10:00:00.000Z',
  decided_at: null,
}

const paged = <T>(items: T[], total = items.length) => reply({ items, total })

function reportsAnswer(items: AdminReport[], total = items.length) {
  return (call: ServiceCall) =>
    reply(call.query.includes('pageSize=1&') || call.query.endsWith('pageSize=1') ? { items: [], total } : { items, total })
}

async function openReport(answers = {}, user = moderator) {
  const opened = await openConsole(user, '#/moderation?sub=reports', {
    'GET /api/admin/reports': reportsAnswer([report()]),
    'GET /api/admin/reports/r%2F1/thread': reply({
      targetId: 'u-target-123456',
      dm: [],
      room: [{ id: 1, from: 'u-target-123456', name: 'A', at: null, body: '<i>x</i>' }],
    }),
    'POST /api/admin/reports/review': reply({ ok: true }),
    ...answers,
  })
  await opened.view.get('[data-test=report-card]').trigger('click')
  await flushPromises()
  const dialog = () => document.body.querySelector<HTMLElement>('[data-test=report-detail]')
  return { ...opened, dialog }
}

async function press(selector: string) {
  document.body.querySelector<HTMLElement>(selector)!.click()
  await flushPromises()
}

async function type(selector: string, text: string) {
  const field = document.body.querySelector<HTMLInputElement | HTMLTextAreaElement>(selector)!
  field.value = text
  field.dispatchEvent(new Event('input'))
  await flushPromises()
}

describe('the reports queue', () => {
  it('asks for the pending count, the page and the total at once, and lists the cards', async () => {
    const { view, service } = await openReport()
    expect(service.sent()).toEqual(
      expect.arrayContaining([
        'GET /api/admin/reports?status=pending&category=&page=1&pageSize=1',
        'GET /api/admin/reports?status=pending&category=&page=1&pageSize=16',
        'GET /api/admin/reports?status=&category=&page=1&pageSize=1',
      ]),
    )
    expect(view.get('[data-test=report-card]').text()).toContain('<b>假出货</b>')
    expect(view.get('[data-test=report-card]').text()).toContain('举报人 B')
  })

  it('shows a name and chat evidence holding markup as text', async () => {
    const { dialog } = await openReport()
    expect(dialog()!.querySelector('img, b')).toBeNull()
    expect(dialog()!.querySelector('[data-test=detail-target]')!.textContent).toBe(MARKUP_NAME)
    expect(dialog()!.querySelector('[data-test=evidence-body]')!.textContent).toBe('<b>假出货</b>')
    expect(dialog()!.textContent).toContain('上下文：B：你骗人')
  })

  it('loads the thread over an encoded id and shows it as text', async () => {
    const { service, dialog } = await openReport()
    await press('[data-test=load-thread]')
    expect(service.sent()).toContain('GET /api/admin/reports/r%2F1/thread')
    expect(dialog()!.querySelector('[data-test=thread-message]')!.textContent).toContain('<i>x</i>')
    expect(dialog()!.querySelector('[data-test=thread-message].is-target')).not.toBeNull()
  })

  it('refuses a penalty without reason, then sends the days as trimmed text', async () => {
    const { service } = await openReport()
    await press('[data-test=report-decision] button[type=submit]')
    expect(useAdminToastState()).toMatchObject({ text: '请填写处罚理由', kind: 'error' })
    expect(service.callsTo('POST', '/api/admin/reports/review')).toEqual([])

    const kind = document.body.querySelector<HTMLSelectElement>('[data-test=decision-kind]')!
    kind.value = 'room_create_ban'
    kind.dispatchEvent(new Event('change'))
    await type('[data-test=decision-days]', ' 7 ')
    await type('[data-test=decision-reason]', ' 骗人 ')
    await press('[data-test=report-decision] button[type=submit]')
    expect(service.callsTo('POST', '/api/admin/reports/review').map((call) => call.body)).toEqual([
      { reportId: 'r/1', decision: 'actioned', penalty: { action: 'room_create_ban', days: '7', reason: '骗人' } },
    ])
    expect(useAdminToastState()).toMatchObject({ text: '处罚已执行', kind: 'success' })
    expect(document.body.querySelector('[data-test=report-detail]')).toBeNull()
  })

  it('says the service refusal of a non-integer number of days', async () => {
    const { service } = await openReport({
      'POST /api/admin/reports/review': reply({ code: 'ADMIN_DAYS_INVALID', error: '天数需为正整数' }, 400),
    })
    await type('[data-test=decision-days]', '2.5')
    await type('[data-test=decision-reason]', '骗人')
    await press('[data-test=report-decision] button[type=submit]')
    expect(service.callsTo('POST', '/api/admin/reports/review')[0]!.body).toMatchObject({ penalty: { days: '2.5' } })
    expect(useAdminToastState()).toMatchObject({ text: '天数需为正整数', kind: 'error' })
    expect(document.body.querySelector('[data-test=report-detail]')).not.toBeNull()
  })

  it('reloads the last page when a decision leaves the page it was on empty', async () => {
    let total = 17
    const { view, service } = await openConsole(moderator, '#/moderation?sub=reports', {
      'GET /api/admin/reports': (call) => reply({ items: call.query.includes('page=2') && total <= 16 ? [] : [report()], total }),
      'POST /api/admin/reports/review': () => {
        total = 16
        return reply({ ok: true })
      },
    })
    await view.findAll('[data-test=admin-pager] button')[1]!.trigger('click')
    await flushPromises()
    await view.get('[data-test=report-card]').trigger('click')
    await flushPromises()
    await press('[data-test=dismiss]')
    const pages = service
      .callsTo('GET', '/api/admin/reports')
      .filter((call) => call.query.includes('pageSize=16'))
      .map((call) => call.query)
    expect(pages.slice(-2)).toEqual(['?status=pending&category=&page=2&pageSize=16', '?status=pending&category=&page=1&pageSize=16'])
    expect(view.text()).not.toContain('第 2 / 2 页')
  })

  it('lets staff without the decide permission only look', async () => {
    await openReport({}, staffUser('support', ['overview.view', 'review.view', 'users.view', 'titles.view']))
    expect(document.body.querySelector('[data-test=report-decision]')!.textContent).toContain('暂无处理权限，只能查看。')
    expect(document.body.querySelector('[data-test=decision-reason]')).toBeNull()
  })
})

describe('penalties and appeals', () => {
  it('asks before lifting with the name as text, then lifts', async () => {
    const { view, service } = await openConsole(moderator, '#/moderation?sub=penalties', {
      'GET /api/admin/penalties': paged([penalty]),
      'POST /api/admin/penalties/lift': reply({ ok: true }),
    })
    await view.get('[data-test=penalty-card]').trigger('click')
    await flushPromises()
    await press('[data-test=lift]')
    expect(useConfirmState()).toMatchObject({ open: true, title: `解除对「${MARKUP_NAME}」的处罚吗？`, okText: '解除' })
    expect(document.body.querySelector('[role=dialog] img')).toBeNull()
    await press('[role=dialog] [data-autofocus]')
    expect(service.callsTo('POST', '/api/admin/penalties/lift').map((call) => call.body)).toEqual([{ actionId: 'p1' }])
    expect(useAdminToastState().text).toBe('已解除')
  })

  it('refuses to reduce an appeal without days, before any request', async () => {
    const { view, service } = await openConsole(moderator, '#/moderation?sub=appeals', {
      'GET /api/admin/appeals': reply({ items: [appeal] }),
      'POST /api/admin/appeals/decide': reply({ ok: true }),
    })
    expect(service.sent()).toEqual(expect.arrayContaining(['GET /api/admin/appeals?status=pending', 'GET /api/admin/appeals']))
    await view.get('[data-test=appeal-card]').trigger('click')
    await flushPromises()
    await press('[data-test=reduce]')
    expect(useAdminToastState()).toMatchObject({ text: '减期请先填天数', kind: 'error' })
    expect(service.callsTo('POST', '/api/admin/appeals/decide')).toEqual([])
    await type('[data-test=appeal-days]', ' 3 ')
    await press('[data-test=reduce]')
    expect(service.callsTo('POST', '/api/admin/appeals/decide').map((call) => call.body)).toEqual([
      { appealId: 'a1', decision: 'reduced', days: '3' },
    ])
    expect(useAdminToastState().text).toBe('申诉已复核')
  })
})
