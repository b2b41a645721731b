import { flushPromises, mount } from '@vue/test-utils'
import { describe, expect, it, vi } from 'vitest'
import { useAuthStore } from '../../account/auth'
import { fakeService, reply, type ServiceAnswer } from '../../shell/bridge/fake_service'
import { settleConfirm, useConfirmState } from '../../shell/kit/confirm'
import { settleAdminConfirm, useAdminConfirmState } from '../admin_confirm'
import { staffUser, useConsoleCases } from '../admin_test_support'
import { useAdminToastState } from '../admin_toast'
import type { AdminPenalty, AdminUser } from '../admin_types'
import UsersSection from './UsersSection.vue'
import { profileOf } from './users_test_support'

const EVIL = '<img src=x onerror=alert(1)>'
const user = (i: number): AdminUser => ({
  id: `u${i}`,
  uid: 1000 + i,
  username: `玩家${i}`,
  email: null,
  role: 'user',
  credit: 70,
  created_at: null,
})
const ACTIVE: AdminPenalty = {
  id: 'p1',
  action: 'room_create_ban',
  reason: '刷屏',
  target_id: 'u7',
  target_name: EVIL,
  target_email: null,
  starts_at: '2026-12-01T00:00:00Z',
  ends_at: null,
  lifted_at: null,
  created_at: '2026-12-01T00:00:00Z',
}

async function openSection(hash: string, permissions: string[], answers: Record<string, ServiceAnswer> = {}) {
  window.history.replaceState(null, '', `/admin${hash}`)
  const service = fakeService({
    'GET /api/admin/users/list': reply({ items: [user(1), user(2)], total: 2, pageSize: 9 }),
    'GET /api/admin/users/u7/profile': reply(profileOf({ user: { ...profileOf().user, username: EVIL }, penalties: [ACTIVE] })),
    'POST /api/admin/penalties': reply({ ok: true }),
    'POST /api/admin/penalties/lift': reply({ ok: true }),
    'POST /api/admin/users/role': reply({ ok: true }),
    ...answers,
  })
  vi.stubGlobal('fetch', service.fetch)
  useAuthStore().user = staffUser('moderator', permissions)
  const view = mount(UsersSection, { global: { stubs: { teleport: true } }, attachTo: document.body })
  await flushPromises()
  return { service, view }
}

useConsoleCases()

describe('the directory', () => {
  it('lists users as links to their profile and searches with the keyword in the hash', async () => {
    const { service, view } = await openSection('#/users', ['users.view'])
    expect(view.get('[data-test=users-line]').text()).toBe('共 2 人 · 按注册时间倒序')
    expect(view.findAll('[data-test=user-card]').map((card) => card.attributes('href'))).toEqual(['#/users?id=u1&kw=', '#/users?id=u2&kw='])
    expect(view.get('[data-test=user-card]').text()).toContain('70分')
    service.routes['GET /api/admin/users/list'] = reply({ items: [], total: 0, pageSize: 9 })
    await view.get('[data-test=users-search]').setValue(' 小 明 ')
    await view.get('form').trigger('submit')
    await flushPromises()
    expect(window.location.hash).toBe('#/users?kw=%E5%B0%8F%20%E6%98%8E')
    expect(service.sent().at(-1)).toBe('GET /api/admin/users/list?page=1&pageSize=9&kw=%E5%B0%8F%20%E6%98%8E')
    expect(view.get('.admin-empty').text()).toBe('没搜到人，换个关键词试试')
  })

  it('goes back to the last page when the page asked for is beyond it', async () => {
    let total = 18
    const { service, view } = await openSection('#/users', ['users.view'], {
      'GET /api/admin/users/list': (call) => reply({ items: call.query.includes('page=1&') ? [user(1)] : [], total, pageSize: 9 }),
    })
    total = 9
    await view
      .findAll('button')
      .find((button) => button.text() === '下一页')!
      .trigger('click')
    await flushPromises()
    expect(service.sent()).toEqual([
      'GET /api/admin/users/list?page=1&pageSize=9',
      'GET /api/admin/users/list?page=2&pageSize=9',
      'GET /api/admin/users/list?page=1&pageSize=9',
    ])
    expect(view.findAll('[data-test=user-card]')).toHaveLength(1)
  })
})

describe('the profile drawer', () => {
  it('asks before a permanent penalty with the name as text and sends days empty', async () => {
    const { service, view } = await openSection('#/users?id=u7', ['users.view', 'penalties.manage'])
    expect(view.get('[data-test=profile-name]').text()).toBe(EVIL)
    await view.get('[data-test=fine-apply]').trigger('click')
    expect(useAdminToastState()).toMatchObject({ text: '请填写处罚理由', kind: 'error' })
    await view
      .findAll('[role=radio]')
      .find((button) => button.text() === '禁赛')!
      .trigger('click')
    await view.get('[data-test=fine-reason]').setValue(' 多次挂机 ')
    await view.get('[data-test=fine-form]').trigger('submit')
    expect(useAdminConfirmState()).toMatchObject({ open: true, text: `确定对「${EVIL}」执行「禁赛（永久）」吗？`, okText: '确认处罚' })
    settleAdminConfirm(true)
    await flushPromises()
    expect(service.callsTo('POST', '/api/admin/penalties')[0]!.body).toEqual({
      targetId: 'u7',
      action: 'match_ban',
      days: '',
      reason: '多次挂机',
      reportIds: [],
    })
    expect(useAdminToastState().text).toBe('处罚已执行')
    expect((view.get('[data-test=fine-reason]').element as HTMLTextAreaElement).value).toBe('')
    expect(service.callsTo('GET', '/api/admin/users/u7/profile')).toHaveLength(2)
  })

  it('sends nothing when the penalty question is answered no', async () => {
    const { service, view } = await openSection('#/users?id=u7', ['users.view', 'penalties.manage'])
    await view
      .findAll('.fine-form .admin-chip')
      .find((chip) => chip.text() === '7 天')!
      .trigger('click')
    await view.get('[data-test=fine-reason]').setValue('刷屏')
    await view.get('[data-test=fine-form]').trigger('submit')
    expect(useAdminConfirmState().text).toBe(`确定对「${EVIL}」执行「警告 7 天」吗？`)
    settleAdminConfirm(false)
    await flushPromises()
    expect(service.callsTo('POST', '/api/admin/penalties')).toHaveLength(0)
  })

  it('lifts an active penalty after the app-wide confirm', async () => {
    const { service, view } = await openSection('#/users?id=u7', ['users.view', 'penalties.manage'])
    await view.get('[data-test=profile-penalty] button').trigger('click')
    expect(useConfirmState()).toMatchObject({ title: '确定解除这笔处罚吗？', okText: '解除', danger: true })
    settleConfirm(true)
    await flushPromises()
    expect(service.callsTo('POST', '/api/admin/penalties/lift')[0]!.body).toEqual({ actionId: 'p1' })
    expect(useAdminToastState().text).toBe('已解除处罚')
  })

  it('shows only a viewer without the penalty permission', async () => {
    const { view } = await openSection('#/users?id=u7', ['users.view'])
    expect(view.find('[data-test=fine-form]').exists()).toBe(false)
    expect(view.text()).toContain('无处罚权限，只能查看。')
    expect(view.get('[data-test=profile-penalty]').find('button').exists()).toBe(false)
    expect(view.find('[data-test=profile-role]').exists()).toBe(false)
  })

  it('gives a role over the role route to holders of roles.manage', async () => {
    const { service, view } = await openSection('#/users?id=u7', ['users.view', 'roles.manage'])
    await view.get('[data-test=profile-role]').setValue('moderator')
    await flushPromises()
    expect(service.callsTo('POST', '/api/admin/users/role')[0]!.body).toEqual({ userId: 'u7', role: 'moderator' })
    expect(useAdminToastState().text).toBe('已保存')
  })

  it('opens a record box as a list, and a row as its detail', async () => {
    const { view } = await openSection('#/users?id=u7', ['users.view'])
    await view
      .findAll('button')
      .find((button) => button.text().includes('罚单记录'))!
      .trigger('click')
    expect(view.get('[data-test=profile-list]').text()).toContain('禁建房 · 刷屏')
    await view.get('[data-test=profile-row]').trigger('click')
    expect(view.get('[data-test=profile-detail]').text()).toContain('有效期')
    expect(view.get('[data-test=profile-detail]').text()).toContain('永久')
  })

  it('goes back to the list with the keyword', async () => {
    const { view } = await openSection('#/users?id=u7&kw=abc', ['users.view'])
    await view.get('[data-test=profile-back]').trigger('click')
    await flushPromises()
    expect(window.location.hash).toBe('#/users?kw=abc')
  })
})
