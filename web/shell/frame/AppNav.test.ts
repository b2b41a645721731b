import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import AUTH_ME from '../../../tests/wire/auth_me.json'
import STATUS from '../../../tests/wire/auth_status.json'
import { useAuthStore, type AuthUser } from '../../account/auth'
import { useRoomStore } from '../../team/room_store'
import { roomOf } from '../../team/room_test_support'
import { fakeService, reply } from '../bridge/fake_service'
import { routes } from '../start/routes'
import { resetToast, useToastState } from '../kit/toast'
import AppNav from './AppNav.vue'
import PageShell from './PageShell.vue'
// The team and market pages are real pages behind their routes: transformed once before any case.
import '../../team/TeamRoom.vue'
import '../../trade/TradePage.vue'

// The signed-in user as the service reports it, named as these cases read it.
const pilot: AuthUser = { ...AUTH_ME.user, username: 'Pilot', name: 'Pilot', manualStatus: 'online' }

async function nav(path: string, user: AuthUser | null) {
  setActivePinia(createPinia())
  useAuthStore().user = user && { ...user }
  const router = createRouter({ history: createMemoryHistory(), routes })
  await router.push(path)
  const bar = mount(AppNav, { global: { plugins: [router] }, attachTo: document.body })
  return { bar, router }
}

afterEach(() => {
  resetToast()
  vi.unstubAllGlobals()
  document.body.innerHTML = ''
})

describe('navigation bar', () => {
  it.each([
    ['/trade', undefined, ['核桃查询', '指挥中心', '集市', '价格字典', '紫卡分析'], '集市', true],
    ['/login', undefined, ['核桃查询', '指挥中心', '集市', '价格字典', '紫卡分析'], undefined, false],
    [
      '/team/ABC123',
      'Pilot',
      ['核桃查询', '组队查询', '个人仓库', '指挥中心', '集市', '价格字典', '紫卡分析', '军械配置'],
      '组队查询',
      false,
    ],
  ])('on %s signed in as %j: tabs, the active one, and the sign-in link', async (path, user, tabs, active, signIn) => {
    const { bar } = await nav(path, user === undefined ? null : pilot)
    expect(bar.findAll('.app-nav__tab').map((tab) => tab.text())).toEqual(tabs)
    expect(bar.find('.app-nav__tab.active').exists() ? bar.get('.app-nav__tab.active').text() : undefined).toBe(active)
    expect(bar.find('.app-nav__login').exists()).toBe(signIn)
  })

  it.each([
    ['user', [], false],
    ['owner', [], true],
    ['moderator', ['overview.view', 'review.view'], true],
  ])('the account menu of a %s holding %j lists the console: %s', async (role, permissions, listed) => {
    const { bar } = await nav('/trade', { ...pilot, role, permissions })
    await bar.get('.account__button').trigger('click')
    expect(bar.findAll('[role="menuitem"]').some((item) => item.text() === '后台管理')).toBe(listed)
  })

  it.each([
    [200, STATUS, 'busy', '状态：忙碌', 'success'],
    [500, { error: '服务繁忙' }, 'online', '服务繁忙', 'error'],
  ])('choosing 忙碌 answered %i (%j) leaves %s and says %s', async (status, body, presence, toast, kind) => {
    const service = fakeService({ 'PUT /api/auth/status': reply(body, status) })
    vi.stubGlobal('fetch', service.fetch)
    const { bar } = await nav('/trade', pilot)
    await bar.get('.account__button').trigger('click')
    await bar
      .findAll('[role="menuitemradio"]')
      .find((item) => item.text() === '忙碌')!
      .trigger('click')
    await flushPromises()
    expect(service.calls.map((call) => [call.method, call.path, call.body])).toEqual([['PUT', '/api/auth/status', { status: 'busy' }]])
    expect(useAuthStore().user?.manualStatus).toBe(presence)
    expect(useToastState()).toMatchObject({ text: toast, kind })
  })

  it('turns compact as the page frame scrolls its content, not the document', async () => {
    setActivePinia(createPinia())
    const router = createRouter({ history: createMemoryHistory(), routes })
    await router.push('/trade')
    const shell = mount(PageShell, { global: { plugins: [router] }, attachTo: document.body })
    const area = shell.get<HTMLElement>('[data-test=page-scroll]').element
    const scrollTo = async (top: number) => {
      area.scrollTop = top
      area.dispatchEvent(new Event('scroll'))
      await shell.vm.$nextTick()
      return shell.get('[data-test=app-nav]').classes('app-nav--compact')
    }
    expect([await scrollTo(100), await scrollTo(50), await scrollTo(30)]).toEqual([true, true, false])
  })

  it.each([
    { case: 'seated in a room', observing: false, sent: ['POST /api/team/rooms/ABC123/goodbye', 'POST /api/auth/logout'] },
    { case: 'observing a room', observing: true, sent: ['POST /api/auth/logout'] },
  ])('signing out $case says goodbye to the room before the session ends', async ({ observing, sent }) => {
    const requests: string[] = []
    vi.stubGlobal('fetch', async (path: string, init: RequestInit) => {
      requests.push(`${init.method} ${path}`)
      return new Response('{}', { status: 200 })
    })
    const { bar, router } = await nav('/team/ABC123', pilot)
    const room = useRoomStore()
    room.room = roomOf()
    room.observing = observing
    await bar.get('.account__button').trigger('click')
    await bar
      .findAll('[role="menuitem"]')
      .find((item) => item.text() === '退出登录')!
      .trigger('click')
    await flushPromises()
    expect(requests).toEqual(sent)
    expect([useAuthStore().user, router.currentRoute.value.path]).toEqual([null, '/login'])
  })
})
