import { flushPromises } from '@vue/test-utils'
import { describe, expect, it, vi } from 'vitest'
import { reply } from '../shell/bridge/fake_service'
import { adminConfirm, useAdminConfirmState } from './admin_confirm'
import { EMPTY_OVERVIEW, goHash, MODERATOR_PERMISSIONS, openConsole, staffUser, useConsoleCases } from './admin_test_support'
import { ADMIN_TOAST_MS, adminToast, useAdminToastState } from './admin_toast'
// The sections these cases open, transformed once before any case rather than inside the first one.
import './sections/AnnouncesSection.vue'
import './sections/OverviewSection.vue'
import './sections/UsersSection.vue'

useConsoleCases()

const moderator = staffUser('moderator', MODERATOR_PERMISSIONS)
const lockedLinks = (view: Awaited<ReturnType<typeof openConsole>>['view']) =>
  view
    .findAll('.admin-bar__link')
    .filter((link) => link.find('[data-test=admin-link-lock]').exists())
    .map((link) => link.text())

describe('the console frame', () => {
  it('turns away a signed-in user without any permission', async () => {
    const { view, service } = await openConsole(staffUser('user'), '')
    expect(view.text()).toContain('需要管理员权限')
    expect(view.text()).toContain('该页面仅对 admin / owner 开放，请联系管理员开通权限。')
    expect(service.calls).toEqual([])
  })

  it('opens at the first permitted section when the address has no hash', async () => {
    const { view, service } = await openConsole(staffUser('announcer', ['announces.view', 'announces.publish']), '')
    expect(window.location.hash).toBe('#/announces')
    expect(service.sent()).toContain('GET /api/admin/overview?days=1')
    expect(view.get('[data-test=admin-role]').text()).toBe('公告编辑')
  })

  it('puts the pending reports and appeals on the moderation link', async () => {
    const overview = { ...EMPTY_OVERVIEW, kpis: { ...EMPTY_OVERVIEW.kpis, pendingReports: 3, pendingAppeals: 2 } }
    const { view } = await openConsole(moderator, '#/users', { 'GET /api/admin/overview': reply(overview) })
    expect(view.get('[data-test=admin-pending-badge]').text()).toBe('5')
  })

  it('shows a moderator every section outside its permissions locked, and says why', async () => {
    const { view } = await openConsole(moderator, '#/settings')
    expect(lockedLinks(view)).toEqual(['公告', '称号库', '设置'])
    const locked = view.get('[data-test=admin-locked]')
    expect(locked.text()).toContain('权限不足')
    expect(locked.text()).toContain('访问「设置」需要「系统设置」权限。')
    expect(locked.text()).toContain('请联系超级管理员为你开通对应权限组。')
    await locked.get('button').trigger('click')
    await flushPromises()
    expect(window.location.hash).toBe('#/overview')
  })

  it('shows an owner every section unlocked and follows the hash', async () => {
    const { view } = await openConsole(staffUser('owner'), '#/overview')
    expect(lockedLinks(view)).toEqual([])
    expect(view.find('[data-test=admin-section-overview]').exists()).toBe(true)
    await goHash('#/nowhere')
    expect(view.find('[data-test=admin-section-overview]').exists()).toBe(true)
    await goHash('#/moderation?sub=penalties')
    expect(view.find('[data-test=admin-section-moderation]').exists()).toBe(true)
  })
})

describe('the console toast and confirm', () => {
  it('shows a toast 3000 ms, a new one restarting the time', () => {
    vi.useFakeTimers()
    try {
      adminToast('一', 'success')
      vi.advanceTimersByTime(ADMIN_TOAST_MS - 500)
      adminToast('二', 'error')
      vi.advanceTimersByTime(ADMIN_TOAST_MS - 1)
      expect(useAdminToastState()).toEqual({ text: '二', kind: 'error', visible: true })
      vi.advanceTimersByTime(1)
      expect(useAdminToastState().visible).toBe(false)
    } finally {
      vi.useRealTimers()
    }
  })

  it('shows a name holding markup as text, and answers no on its backdrop', async () => {
    const { view } = await openConsole(moderator, '#/overview')
    const answer = adminConfirm('确定对「<img src=x onerror=alert(1)>」执行吗？', '确认处罚')
    await flushPromises()
    expect(document.body.querySelector('[role=dialog] img')).toBeNull()
    expect(document.body.textContent).toContain('确定对「<img src=x onerror=alert(1)>」执行吗？')
    expect(useAdminConfirmState().okText).toBe('确认处罚')
    document.body.querySelector('.wf-dialog-overlay')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))
    expect(await answer).toBe(false)
    expect(view.exists()).toBe(true)
  })
})
