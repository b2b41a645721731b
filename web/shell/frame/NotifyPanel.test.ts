import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { createMemoryHistory, createRouter, type Router } from 'vue-router'
import NOTIFICATIONS from '../../../tests/wire/notifications.json'
import JOINED from '../../../tests/wire/team_room_joined.json'
import { useSocialStore, type NotificationItem } from '../../social/social_store'
import { fakeService, reply, type FakeService } from '../bridge/fake_service'
import { resetToast, useToastState } from '../kit/toast'
import { routes } from '../start/routes'
import NotifyPanel from './NotifyPanel.vue'
import { PAGE_TRANSITION } from './page_transition'
// The team, friends and market pages are real pages behind their routes: transformed once before any case.
import '../../social/FriendsPage.vue'
import '../../team/TeamRoom.vue'
import '../../trade/TradePage.vue'

let service: FakeService

beforeEach(() => {
  service = fakeService({
    'POST /api/team/notifications/read': reply({ ok: true }),
    'POST /api/team/notifications/delete': reply({ ok: true }),
    // The room page a join leads to stays on its loading state.
    'GET /api/relics': 'hold',
  })
  vi.stubGlobal('fetch', service.fetch)
})

const bodiesTo = (method: string, path: string) => service.callsTo(method, path).map((call) => call.body)

afterEach(() => {
  resetToast()
  vi.unstubAllGlobals()
  document.body.innerHTML = ''
})

function item(id: string, change: Partial<NotificationItem> = {}): NotificationItem {
  return { id, kind: 'room', title: `t${id}`, body: '', link: '', is_read: false, created_at: new Date().toISOString(), ...change }
}

async function openPanel(items: NotificationItem[], unread: number) {
  setActivePinia(createPinia())
  const router: Router = createRouter({ history: createMemoryHistory(), routes })
  await router.push('/trade')
  service.routes['GET /api/team/notifications'] = reply({ ...NOTIFICATIONS, items, unread })
  const panel = mount(NotifyPanel, { global: { plugins: [router] }, attachTo: document.body })
  await panel.get('button[aria-label^="通知"]').trigger('click')
  await vi.waitFor(() => expect(panel.findAll('.notify__row')).toHaveLength(items.length))
  return { panel, router, store: useSocialStore() }
}

describe('notification panel', () => {
  it.each([
    [99, '99', '通知（99 条未读）'],
    [100, '99+', '通知（100 条未读）'],
  ])('%i unread show the badge %s', async (unread, badge, name) => {
    const { panel } = await openPanel([item('1')], unread)
    expect(panel.get('.notify__count').text()).toBe(badge)
    expect(panel.get('.notify__bell').attributes('aria-label')).toBe(name)
  })

  it.each([
    ['/friends', '/friends'],
    ['', '/trade'],
    ['https://elsewhere.example/', '/trade'],
    ['//elsewhere.example/', '/trade'],
  ])('a row linking to %j is marked read and leads to %s', async (link, path) => {
    const { panel, router, store } = await openPanel([item('7', { link })], 1)
    await panel.get('.notify__row').trigger('click')
    await vi.waitFor(() => expect(bodiesTo('POST', '/api/team/notifications/read')).toEqual([{ id: '7' }]))
    expect(store.unread).toBe(0)
    await vi.waitFor(() => expect(router.currentRoute.value.fullPath).toBe(path))
  })

  it('deleting an unread row while the count is already 0 keeps it at 0', async () => {
    const { panel, store } = await openPanel([item('3')], 0)
    await panel.get('[aria-label="删除这条通知"]').trigger('click')
    expect(store.unread).toBe(0)
    expect(store.notifyItems).toEqual([])
    await vi.waitFor(() => expect(bodiesTo('POST', '/api/team/notifications/delete')).toEqual([{ id: '3' }]))
  })

  it.each([
    ['ABC123', 500, '/team/ABC123', [{ code: 'ABC123' }]],
    ['ABC123', 200, '/team/ABC123', [{ code: 'ABC123' }]],
    ['../admin', 200, '/trade', []],
    ['abc123', 200, '/trade', []],
  ])('join with code %j (service %i) leads to %s', async (code, status, path, joins) => {
    service.routes['POST /api/team/rooms/join'] = status === 200 ? reply(JOINED) : reply({ error: '房间已满' }, status)
    const { panel, router } = await openPanel([item('5', { data: { action: 'join', code } })], 1)
    await panel.get('.notify__actions button').trigger('click')
    await vi.waitFor(() => expect(router.currentRoute.value.fullPath).toBe(path))
    expect(bodiesTo('POST', '/api/team/rooms/join')).toEqual(joins)
  })

  it.each([
    { action: 'knock', buttons: ['同意', '拒绝'] },
    { action: 'join', buttons: ['加入'] },
    { action: 'invite', buttons: [] },
    { action: 'anything', buttons: [] },
  ])('a row with the action $action offers $buttons', async ({ action, buttons }) => {
    const data = { action, code: 'ABC123', userId: '2', name: 'bob' } as NotificationItem['data']
    const { panel } = await openPanel([item('6', { data })], 1)
    expect(panel.findAll('.notify__row button:not(.notify__delete)').map((button) => button.text())).toEqual(buttons)
  })

  it.each([
    { approve: true, answer: { ok: true }, toast: '已放行 bob', kind: 'success' },
    { approve: true, answer: { ok: false, reason: '房间已满' }, toast: '放行失败：房间已满', kind: 'error' },
    { approve: false, answer: { ok: true }, toast: '已婉拒', kind: 'success' },
  ])('answering a knock ($approve) sends the choice and says $toast', async ({ approve, answer, toast, kind }) => {
    service.routes['POST /api/team/rooms/ABC123/knock-resolve'] = reply(answer)
    const { panel } = await openPanel([item('8', { data: { action: 'knock', code: 'ABC123', userId: '2', name: 'bob' } })], 1)
    await panel
      .findAll('.notify__actions button')
      .find((button) => button.text() === (approve ? '同意' : '拒绝'))!
      .trigger('click')
    await vi.waitFor(() => expect(useToastState()).toMatchObject({ text: toast, kind }))
    expect(bodiesTo('POST', '/api/team/rooms/ABC123/knock-resolve')).toEqual([{ userId: '2', approve }])
  })

  it('clearing fails: the items come back and the list is reloaded', async () => {
    service.routes['POST /api/team/notifications/delete'] = reply({ error: '服务繁忙' }, 500)
    const { panel, store } = await openPanel([item('1'), item('2', { is_read: true })], 1)
    await panel
      .findAll('.notify__head button')
      .find((button) => button.text() === '清空')!
      .trigger('click')
    await vi.waitFor(() => expect(service.callsTo('GET', '/api/team/notifications')).toHaveLength(2))
    expect(store.notifyItems.map((kept) => kept.id)).toEqual(['1', '2'])
    expect(store.unread).toBe(1)
  })

  it("the tray's request opens the panel of the page coming in, not that of the page on its way out", async () => {
    setActivePinia(createPinia())
    const router: Router = createRouter({ history: createMemoryHistory(), routes })
    await router.push('/trade')
    service.routes['GET /api/team/notifications'] = reply({ ...NOTIFICATIONS, items: [item('1')], unread: 1 })
    const leavingPage = document.createElement('div')
    leavingPage.className = `${PAGE_TRANSITION}-leave-active`
    document.body.append(leavingPage)
    const leaving = mount(NotifyPanel, { global: { plugins: [router] }, attachTo: leavingPage })
    const store = useSocialStore()

    store.bellOpen = true
    await nextTick()
    expect(leaving.find('.notify__panel').exists()).toBe(false)
    expect(store.bellOpen).toBe(true)

    const coming = mount(NotifyPanel, { global: { plugins: [router] }, attachTo: document.body })
    await vi.waitFor(() => expect(coming.findAll('.notify__row')).toHaveLength(1))
    expect(store.bellOpen).toBe(false)
  })
})
