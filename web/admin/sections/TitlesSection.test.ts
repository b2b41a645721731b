import { flushPromises, mount } from '@vue/test-utils'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { useAuthStore } from '../../account/auth'
import { fakeService, reply, type ServiceAnswer } from '../../shell/bridge/fake_service'
import { settleConfirm, useConfirmState } from '../../shell/kit/confirm'
import { staffUser, useConsoleCases } from '../admin_test_support'
import { useAdminToastState } from '../admin_toast'
import type { AdminUser } from '../admin_types'
import TitlesSection from './TitlesSection.vue'

const TITLES = [
  { id: 1, displayName: '老司机', color: '#ff8800', members: 2 },
  { id: 2, displayName: '<img src=x onerror=alert(1)>', color: '', members: 0 },
]
const XIAOMING: AdminUser = { id: 'u7', uid: 1024, username: '小明', email: 'xm@corvel.local', title: null }

async function openSection(permissions: string[], answers: Record<string, ServiceAnswer> = {}) {
  const service = fakeService({
    'GET /api/admin/titles': reply({ titles: TITLES }),
    'POST /api/admin/titles': reply({ ok: true }),
    'PUT /api/admin/titles': reply({ ok: true }),
    'GET /api/admin/users/search': reply({ items: [XIAOMING] }),
    'POST /api/admin/users/titles': reply({ ok: true }),
    ...answers,
  })
  vi.stubGlobal('fetch', service.fetch)
  useAuthStore().user = staffUser('support', permissions)
  const view = mount(TitlesSection, { global: { stubs: { teleport: true } }, attachTo: document.body })
  await flushPromises()
  const button = (card: number, label: string) =>
    view
      .findAll('[data-test=title-card]')
      [card]!.findAll('button')
      .find((b) => b.text() === label)!
  return { service, view, button }
}

useConsoleCases()
afterEach(() => vi.useRealTimers())

describe('the title editor', () => {
  it('keeps the picker in step with a colour text it can show, and previews only a drawable one', async () => {
    const { view } = await openSection(['titles.manage'])
    await view.get('[data-test=title-new]').trigger('click')
    const picker = () => (view.get('[data-test=title-picker]').element as HTMLInputElement).value
    const preview = () => (view.get('[data-test=title-preview]').element as HTMLElement).style.color
    await view.get('[data-test=title-color]').setValue('#abc')
    expect([picker(), preview()]).toEqual(['#aabbcc', '#abc'])
    await view.get('[data-test=title-color]').setValue('#abcde')
    expect([picker(), preview()]).toEqual(['#aabbcc', '#9333ea'])
    await view.get('[data-test=title-picker]').setValue('#123456')
    expect((view.get('[data-test=title-color]').element as HTMLInputElement).value).toBe('#123456')
  })

  it('creates with the default colour, and refuses a blank name', async () => {
    const { service, view } = await openSection(['titles.manage'])
    await view.get('[data-test=title-new]').trigger('click')
    await view.get('[data-test=title-save]').trigger('click')
    expect(useAdminToastState()).toMatchObject({ text: '先填显示名', kind: 'error' })
    await view.get('[data-test=title-name]').setValue(' 元老 ')
    await view.get('[data-test=title-save]').trigger('click')
    await flushPromises()
    expect(service.callsTo('POST', '/api/admin/titles')[0]!.body).toEqual({ displayName: '元老', color: '#9333ea' })
    expect(useAdminToastState().text).toBe('已创建')
    expect(service.callsTo('GET', '/api/admin/titles')).toHaveLength(2)
  })
})

it('asks before deleting with the name as text', async () => {
  const { service, button } = await openSection(['titles.manage'], { 'DELETE /api/admin/titles': reply({ ok: true }) })
  await button(1, '删除').trigger('click')
  expect(useConfirmState()).toMatchObject({ title: '删除称号「<img src=x onerror=alert(1)>」(ID 2)？', html: '持有者必须先清空。' })
  settleConfirm(true)
  await flushPromises()
  expect(service.callsTo('DELETE', '/api/admin/titles')[0]!.body).toEqual({ id: 2 })
})

it('finds a player 250 ms after typing, grants the title and reads the player again', async () => {
  vi.useFakeTimers()
  const { service, view, button } = await openSection(['titles.manage'])
  await button(0, '发放').trigger('click')
  expect(view.get('[data-test=grant-give]').attributes('disabled')).toBeDefined()
  await view.get('[data-test=grant-player]').setValue('小')
  await vi.advanceTimersByTimeAsync(200)
  expect(service.callsTo('GET', '/api/admin/users/search')).toHaveLength(0)
  await vi.advanceTimersByTimeAsync(60)
  await flushPromises()
  expect(service.callsTo('GET', '/api/admin/users/search')[0]!.query).toBe('?kw=%E5%B0%8F')
  await view.get('[data-test=grant-player]').trigger('keydown', { key: 'Enter' })
  expect((view.get('[data-test=grant-player]').element as HTMLInputElement).value).toBe('小明（UID 1024）')
  expect(view.get('[data-test=grant-picked]').text()).toContain('暂无佩戴')
  service.routes['GET /api/admin/users/search'] = reply({ items: [{ ...XIAOMING, title: { displayName: '老司机', color: '#ff8800' } }] })
  await view.get('[data-test=grant-give]').trigger('click')
  await flushPromises()
  expect(service.callsTo('POST', '/api/admin/users/titles')[0]!.body).toEqual({ targetUserId: 'u7', titleId: 1 })
  expect(service.callsTo('GET', '/api/admin/users/search')[1]!.query).toBe('?kw=1024')
  expect(view.get('[data-test=grant-picked]').text()).toContain('「老司机」')
  expect(useAdminToastState().text).toBe('已发放')
})

it('shows a viewer the library without actions', async () => {
  const { view } = await openSection(['titles.view'])
  expect(view.text()).toContain('仅查看权限，不能创建或发放称号。')
  expect(view.find('[data-test=title-new]').exists()).toBe(false)
  expect(view.findAll('[data-test=title-card] button')).toHaveLength(0)
  expect(view.text()).toContain('共 2 个 · 发放 2 人次')
})
