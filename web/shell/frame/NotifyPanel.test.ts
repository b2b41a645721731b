import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter, type Router } from 'vue-router'
import { useSocialStore, type NotificationItem } from '../../social/social_store'
import { routes } from '../start/routes'
import NotifyPanel from './NotifyPanel.vue'
// The team pages are real pages behind their routes: transformed once before any case.
import '../../team/TeamRoom.vue'

// The service's side, as a table of answers by method and path; every request is recorded.
type Answer = { status: number; body: unknown }
let answers: Record<string, Answer>
let requests: string[]

beforeEach(() => {
  answers = {}
  requests = []
  vi.stubGlobal('fetch', async (path: string, init: RequestInit) => {
    const key = `${init.method} ${path}`
    requests.push(init.body ? `${key} ${String(init.body)}` : key)
    const answer = answers[key] ?? { status: 200, body: {} }
    return new Response(JSON.stringify(answer.body), { status: answer.status })
  })
})

afterEach(() => {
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
  answers['GET /api/team/notifications'] = { status: 200, body: { items, unread } }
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
    await vi.waitFor(() => expect(requests).toContain('POST /api/team/notifications/read {"id":"7"}'))
    expect(store.unread).toBe(0)
    await vi.waitFor(() => expect(router.currentRoute.value.fullPath).toBe(path))
  })

  it('deleting an unread row while the count is already 0 keeps it at 0', async () => {
    const { panel, store } = await openPanel([item('3')], 0)
    await panel.get('[aria-label="删除这条通知"]').trigger('click')
    expect(store.unread).toBe(0)
    expect(store.notifyItems).toEqual([])
    await vi.waitFor(() => expect(requests).toContain('POST /api/team/notifications/delete {"id":"3"}'))
  })

  it.each([
    ['ABC123', 500, '/team/ABC123', ['POST /api/team/rooms/join {"code":"ABC123"}']],
    ['ABC123', 200, '/team/ABC123', ['POST /api/team/rooms/join {"code":"ABC123"}']],
    ['../admin', 200, '/trade', []],
    ['abc123', 200, '/trade', []],
  ])('join with code %j (service %i) leads to %s', async (code, status, path, joins) => {
    answers['POST /api/team/rooms/join'] = { status, body: status === 200 ? {} : { error: '房间已满' } }
    const { panel, router } = await openPanel([item('5', { data: { action: 'join', code } })], 1)
    await panel.get('.notify__actions button').trigger('click')
    await vi.waitFor(() => expect(router.currentRoute.value.fullPath).toBe(path))
    expect(requests.filter((request) => request.includes('/join'))).toEqual(joins)
  })

  it('clearing fails: the items come back and the list is reloaded', async () => {
    answers['POST /api/team/notifications/delete'] = { status: 500, body: { error: '服务繁忙' } }
    const { panel, store } = await openPanel([item('1'), item('2', { is_read: true })], 1)
    await panel.findAll('.notify__head button').find((button) => button.text() === '清空')!.trigger('click')
    await vi.waitFor(() => expect(requests.filter((request) => request === 'GET /api/team/notifications')).toHaveLength(2))
    expect(store.notifyItems.map((kept) => kept.id)).toEqual(['1', '2'])
    expect(store.unread).toBe(1)
  })
})
