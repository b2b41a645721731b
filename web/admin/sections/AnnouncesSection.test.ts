import { flushPromises, mount } from '@vue/test-utils'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { useAuthStore } from '../../account/auth'
import { fakeService, reply, type ServiceAnswer } from '../../shell/bridge/fake_service'
import { settleConfirm, useConfirmState } from '../../shell/kit/confirm'
import { staffUser, useConsoleCases } from '../admin_test_support'
import { useAdminToastState } from '../admin_toast'
import type { AdminAnnouncement } from '../admin_types'
import { DRAFT_KEY } from './announce_draft'
import AnnouncesSection from './AnnouncesSection.vue'

const HOUR = 3_600_000
const at = (ms: number) => new Date(Date.now() + ms).toISOString()
const announcement = (fields: Partial<AdminAnnouncement>): AdminAnnouncement => ({
  id: '1',
  title: '维护通知',
  body: '今晚 **维护**',
  type: 'notice',
  pinned: false,
  published: true,
  starts_at: null,
  ends_at: null,
  created_at: at(-HOUR),
  updated_at: at(-HOUR),
  ...fields,
})
const LIST = [
  announcement({ id: '1', title: '维护通知', ends_at: at(2 * HOUR) }),
  announcement({ id: '2', title: '周末活动', type: 'event', starts_at: at(30.5 * HOUR) }),
  announcement({ id: '3', title: '<img src=x onerror=alert(1)>', published: false }),
]

async function openSection(permissions: string[], answers: Record<string, ServiceAnswer> = {}) {
  const service = fakeService({
    'GET /api/admin/announcements': reply({ items: LIST }),
    'POST /api/admin/announcements': reply({ ok: true }),
    ...answers,
  })
  vi.stubGlobal('fetch', service.fetch)
  useAuthStore().user = staffUser('announcer', permissions)
  const view = mount(AnnouncesSection, { global: { stubs: { teleport: true } }, attachTo: document.body })
  await flushPromises()
  const cards = () => view.findAll('[data-test=announce-card]')
  const openNew = async () => {
    await view.get('[data-test=announce-new]').trigger('click')
    await flushPromises()
  }
  const type = async (field: string, value: string) => {
    await view.get(`[data-test=${field}]`).setValue(value)
    await flushPromises()
  }
  return { service, view, cards, openNew, type }
}

useConsoleCases()
beforeEach(() => localStorage.clear())

describe('the announcement list', () => {
  it('shows each state with its countdown and filters by state and search', async () => {
    const { view, cards } = await openSection(['announces.view', 'announces.publish'])
    expect(cards().map((card) => card.text().slice(0, 4))).toEqual(['展示中通', '定时待发', '草稿通知'])
    expect(cards()[0]!.get('[data-test=announce-countdown]').classes()).toContain('is-tight')
    expect(cards()[1]!.get('[data-test=announce-countdown]').text()).toBe('距上线 1天6时')
    const draftChip = view.findAll('.admin-chip').find((chip) => chip.text().startsWith('草稿'))!
    expect(draftChip.text()).toBe('草稿 1')
    await draftChip.trigger('click')
    expect(cards()).toHaveLength(1)
    await view.get('input[type=search]').setValue('没有')
    expect(view.get('.admin-empty').text()).toBe('没有匹配「没有」的公告')
  })

  it('shows a title holding markup as text, in the card and in the delete confirm', async () => {
    const { service, cards } = await openSection(['announces.publish'], { 'DELETE /api/admin/announcements/3': reply({ ok: true }) })
    expect(cards()[2]!.find('img').exists()).toBe(false)
    expect(cards()[2]!.text()).toContain('<img src=x onerror=alert(1)>')
    await cards()[2]!
      .findAll('button')
      .find((button) => button.text() === '删除')!
      .trigger('click')
    expect(useConfirmState()).toMatchObject({ title: '删除公告「<img src=x onerror=alert(1)>」吗？', okText: '删除', danger: true })
    settleConfirm(true)
    await flushPromises()
    expect(service.sent()).toContain('DELETE /api/admin/announcements/3')
    expect(useAdminToastState().text).toBe('已删除')
  })

  it('offers no changes to a viewer', async () => {
    const { view, cards } = await openSection(['announces.view'])
    expect(view.text()).toContain('仅查看权限，不能发布公告。')
    expect(view.find('[data-test=announce-new]').exists()).toBe(false)
    expect(cards()[0]!.findAll('button')).toHaveLength(0)
  })
})

describe('the editor', () => {
  it('saves a new announcement with ISO times, and then offers no draft', async () => {
    const { service, view, openNew, type } = await openSection(['announces.publish'])
    await openNew()
    await type('announce-title', ' 停服公告 ')
    await type('announce-body', '今晚停服')
    expect(localStorage.getItem(DRAFT_KEY)).toContain('停服公告')
    await view
      .findAll('button')
      .find((button) => button.text() === '+1 天')!
      .trigger('click')
    await view.get('[data-test=announce-save]').trigger('click')
    await flushPromises()
    const sent = service.callsTo('POST', '/api/admin/announcements')[0]!.body as Record<string, string>
    expect(sent).toMatchObject({ title: '停服公告', body: '今晚停服', type: 'notice', published: true, startsAt: '' })
    expect(sent.endsAt).toMatch(/[+-]\d\d:\d\d$/)
    expect(useAdminToastState().text).toBe('公告已发布')
    expect(service.callsTo('GET', '/api/admin/announcements')).toHaveLength(2)
    expect(localStorage.getItem(DRAFT_KEY)).toBeNull()
    await openNew()
    expect(view.find('[data-test=announce-draft]').exists()).toBe(false)
    expect((view.get('[data-test=announce-title]').element as HTMLInputElement).value).toBe('')
  })

  it.each([
    ['a stored draft is offered and restored', JSON.stringify({ title: '草稿标题', body: '草稿正文', savedAt: 1 }), true],
    ['an unparsable draft counts as none', '{"title": "半', false],
  ])('%s', async (_case, stored, offered) => {
    localStorage.setItem(DRAFT_KEY, stored)
    const { view, openNew } = await openSection(['announces.publish'])
    await openNew()
    expect(view.find('[data-test=announce-draft]').exists()).toBe(offered)
    if (!offered) return
    await view
      .findAll('button')
      .find((button) => button.text() === '恢复')!
      .trigger('click')
    expect((view.get('[data-test=announce-title]').element as HTMLInputElement).value).toBe('草稿标题')
    expect(useAdminToastState().text).toBe('已恢复草稿')
  })

  it('overwrites a written body with a template only on the second click', async () => {
    const { view, openNew, type } = await openSection(['announces.publish'])
    await openNew()
    await type('announce-body', '我的正文')
    const template = () => view.findAll('button').find((button) => button.text() === '停服维护')!
    await template().trigger('click')
    expect(useAdminToastState().text).toBe('再点一次覆盖现有正文')
    expect((view.get('[data-test=announce-body]').element as HTMLTextAreaElement).value).toBe('我的正文')
    await template().trigger('click')
    expect((view.get('[data-test=announce-body]').element as HTMLTextAreaElement).value).toContain('停服维护')
    expect((view.get('input[value=urgent]').element as HTMLInputElement).checked).toBe(true)
  })

  it.each([
    ['', '正文', '先填标题'],
    ['标题', '  ', '先填正文'],
  ])('refuses to save title %j with body %j', async (title, body, toast) => {
    const { service, openNew, type, view } = await openSection(['announces.publish'])
    await openNew()
    await type('announce-title', title)
    await type('announce-body', body)
    await view.get('[data-test=announce-save]').trigger('click')
    await flushPromises()
    expect(useAdminToastState()).toMatchObject({ text: toast, kind: 'error' })
    expect(service.callsTo('POST', '/api/admin/announcements')).toHaveLength(0)
  })
})
