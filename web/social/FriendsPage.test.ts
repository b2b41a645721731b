import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import SENT_SQUAD from '../../tests/wire/social_squad.json'
import { reply } from '../shell/bridge/fake_service'
import { friendOf, loadSocialPage, snapshotOf, type SocialPageOptions } from './social_test_support'
import type { FriendsSnapshot } from './social_types'
// Loaded once before any case, so that no case's time goes on its first transform.
import './FriendsPage.vue'
import '../shell/kit/WfConfirm.vue'

const NOW = new Date('2026-12-17T12:00:00.000Z')
const fid = (userId: string) => friendOf(userId).friendshipId

async function openPage(snapshot: FriendsSnapshot, options: SocialPageOptions = {}) {
  const page = await loadSocialPage({ shell: false, snapshot, ...options })
  page.signIn()
  const { default: FriendsPage } = await import('./FriendsPage.vue')
  const { default: WfConfirm } = await import('../shell/kit/WfConfirm.vue')
  const router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/friends', component: FriendsPage },
      { path: '/team/:code', component: { template: '<p>room</p>' } },
    ],
  })
  await router.push('/friends')
  const view = mount(
    { components: { WfConfirm }, template: '<router-view /><WfConfirm />' },
    { global: { plugins: [router], stubs: { PageShell: { template: '<div><slot /></div>' } } }, attachTo: document.body },
  )
  await flushPromises()
  const rows = () => view.findAll('[data-test=friend-row]')
  const rowOf = (name: string) => rows().find((row) => row.text().includes(name))!
  return { ...page, router, view, rows, rowOf }
}

const online = (userId: string, fields = {}) => friendOf(userId, { online: true, ...fields })

enableAutoUnmount(afterEach)

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, toFake: ['setTimeout', 'clearTimeout', 'Date'] })
})

afterEach(() => {
  document.body.innerHTML = ''
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('the friends page', () => {
  it('shows eleven friends in two pages; a search returns to page 1', async () => {
    const friends = Array.from({ length: 11 }, (_, i) => friendOf(String(i + 1), { name: `友${String(i + 1).padStart(2, '0')}` }))
    const page = await openPage(snapshotOf(friends))
    expect(page.view.find('[data-test=friend-count]').text()).toBe('11/200')
    expect(page.rows()).toHaveLength(10)
    expect(page.view.find('[data-test=friend-pager]').text()).toContain('1 / 2')
    await page.view.find('[aria-label=下一页]').trigger('click')
    expect(page.rows().map((row) => row.find('.friend-row__name').text())).toEqual(['友11'])
    await page.view.find('[data-test=friend-search]').setValue('友')
    expect(page.view.find('[data-test=friend-pager]').text()).toContain('1 / 2')
    await page.view.find('[data-test=friend-search]').setValue('友1')
    expect(page.view.find('[data-test=friend-pager]').exists()).toBe(false)
    await page.view.find('[data-test=friend-search]').setValue('无此人')
    expect(page.view.text()).toContain('没有匹配「无此人」的好友')
  })

  it.each([
    [{ online: true, ingame: true }, '游戏中'],
    [{ online: true, away: true }, '暂离'],
    [{ online: true }, '在线'],
    [{ lastSeen: new Date(NOW.getTime() - 300_000).toISOString() }, '5 分钟前在线'],
    [{ lastSeen: new Date(NOW.getTime() - 30_000).toISOString() }, '刚刚在线'],
    [{ lastSeen: '' }, '离线'],
  ])('a friend %j reads %s', async (fields, status) => {
    const page = await openPage(snapshotOf([friendOf('1', fields)]))
    expect(page.view.find('[data-test=friend-status]').text()).toBe(status)
  })

  it('says when there are no friends yet', async () => {
    const page = await openPage(snapshotOf())
    expect(page.view.text()).toContain('还没有好友——用右侧用户名搜索添加，或先组几次队再从「常玩队友」里加。')
  })

  it('refuses the fourth squad pick and an offline friend', async () => {
    const friends = [online('1'), online('2'), online('3'), online('4'), friendOf('5')]
    const page = await openPage(snapshotOf(friends))
    for (const name of ['好友1', '好友2', '好友3']) await page.rowOf(name).find('input[type=checkbox]').setValue(true)
    expect(page.view.find('[data-test=squad-bar]').text()).toContain('已选 3/3')
    const fourth = page.rowOf('好友4').find('input[type=checkbox]')
    expect([fourth.attributes('disabled'), fourth.attributes('title')]).toEqual(['', '开黑最多再带 3 位'])
    expect(page.rowOf('好友5').find('input[type=checkbox]').attributes('title')).toBe('好友不在线，无法开黑')
  })

  it('the squad call creates the room, invites and goes there', async () => {
    const page = await openPage(snapshotOf([online('1'), online('2')]), {
      answers: { 'POST /api/friends/squad': reply({ ...SENT_SQUAD, code: 'QWE123', invited: ['好友1'], failed: ['好友2'] }) },
    })
    for (const name of ['好友1', '好友2']) await page.rowOf(name).find('input[type=checkbox]').setValue(true)
    await page.view.find('[data-test=open-squad]').trigger('click')
    document.querySelector<HTMLButtonElement>('[data-test=squad-submit]')!.click()
    await flushPromises()
    expect(page.service.callsTo('POST', '/api/friends/squad').map((call) => call.body)).toEqual([
      { friendshipIds: [fid('1'), fid('2')], era: '古纪' },
    ])
    expect(page.toasts.text).toBe('已建房并邀请 1 人；好友2 邀请失败')
    expect(page.router.currentRoute.value.path).toBe('/team/QWE123')
  })

  it('accepts and declines requests, then reloads', async () => {
    const snapshot = snapshotOf([], {
      incoming: [
        { friendshipId: 'r-1', name: '小甲', online: true },
        { friendshipId: 'r-2', name: '小乙' },
      ],
      outgoing: [{ friendshipId: 'r-3', name: '小丙' }],
    })
    const page = await openPage(snapshot, {
      answers: { 'POST /api/friends/r-1/accept': reply({ ok: true }), 'POST /api/friends/r-2/decline': reply({ ok: true }) },
    })
    expect(page.view.find('[data-test=open-requests]').text()).toContain('2')
    await page.view.find('[data-test=open-requests]').trigger('click')
    expect(document.body.textContent).toContain('等待对方处理')
    document.querySelectorAll<HTMLButtonElement>('[data-test=request-accept]')[0].click()
    await flushPromises()
    expect(page.toasts.text).toBe('已添加 小甲')
    document.querySelectorAll<HTMLButtonElement>('[data-test=request-decline]')[1].click()
    await flushPromises()
    expect(page.service.sent().filter((line) => line.startsWith('POST'))).toEqual([
      'POST /api/friends/r-1/accept',
      'POST /api/friends/r-2/decline',
    ])
    expect(page.service.callsTo('GET', '/api/friends')).toHaveLength(3)
  })

  it('sends a friend request by name', async () => {
    const page = await openPage(snapshotOf(), { answers: { 'POST /api/friends/request': reply({ ok: true }) } })
    await page.view.find('[data-test=open-add]').trigger('click')
    const field = document.querySelector<HTMLInputElement>('[data-test=add-name]')!
    field.value = '  Bob  '
    field.dispatchEvent(new Event('input'))
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }))
    await flushPromises()
    expect(page.service.callsTo('POST', '/api/friends/request').map((call) => call.body)).toEqual([{ username: 'Bob' }])
    expect(page.toasts.text).toBe('好友请求已发送')
    expect(document.querySelector('[data-test=add-name]')).toBeNull()
  })

  it('removes a friend after the confirmation, the name shown as text', async () => {
    const name = '<img src=x>'
    const page = await openPage(snapshotOf([friendOf('1', { name })]), {
      answers: { [`DELETE /api/friends/${fid('1')}`]: reply({ ok: true }) },
    })
    await page.rowOf(name).find('[data-test=friend-remove]').trigger('click')
    await flushPromises()
    expect(document.querySelector('.wf-dialog img')).toBeNull()
    expect(document.querySelector('.wf-dialog')?.textContent).toContain('确定要和 <img src=x> 解除好友关系吗？')
    ;[...document.querySelectorAll<HTMLButtonElement>('.wf-dialog button')].find((b) => b.textContent?.trim() === '解除')!.click()
    await flushPromises()
    expect(page.service.callsTo('DELETE', `/api/friends/${fid('1')}`)).toHaveLength(1)
    expect(page.toasts.text).toBe(`已解除 ${name}`)
  })

  it("joins a friend's open room, and knocks on a password room once", async () => {
    const room = { code: 'ABC123', name: '车', era: '古纪', members: 2, capacity: 4, hasPassword: false, joinLocked: false }
    const page = await openPage(
      snapshotOf([online('1', { room }), online('2', { room: { ...room, code: 'PWD456', hasPassword: true } })]),
      {
        answers: { 'POST /api/team/rooms/join': reply({ code: 'X' }, 409), 'POST /api/team/rooms/PWD456/knock': reply({ ok: true }) },
      },
    )
    const knock = page
      .rowOf('好友2')
      .findAll('button')
      .find((b) => b.text() === '敲门')!
    await knock.trigger('click')
    await flushPromises()
    expect(page.toasts.text).toBe('已向房主发送进房申请')
    expect(
      page
        .rowOf('好友2')
        .findAll('button')
        .find((b) => b.text() === '已敲门')
        ?.attributes('disabled'),
    ).toBeDefined()
    await page
      .rowOf('好友1')
      .findAll('button')
      .find((b) => b.text() === '加入')!
      .trigger('click')
    await flushPromises()
    expect(page.router.currentRoute.value.path).toBe('/team/ABC123')
  })

  it('opens the conversation inline outside the shell', async () => {
    const page = await openPage(snapshotOf([online('1')]), {
      answers: {
        [`GET /api/friends/${fid('1')}/messages`]: reply({ messages: [], hasMore: false }),
        [`POST /api/friends/${fid('1')}/read`]: reply({}),
      },
    })
    await page.rowOf('好友1').find('[data-test=friend-chat]').trigger('click')
    await flushPromises()
    expect(page.view.find('[data-test=chat-panel]').text()).toContain('还没有消息——说点什么吧')
    await page.view.find('[data-test=chat-panel] [aria-label=关闭]').trigger('click')
    expect(page.view.find('[data-test=chat-panel]').exists()).toBe(false)
  })

  it('lists friends looking for a group apart, and invites one', async () => {
    const page = await openPage(snapshotOf([online('1', { lfg: true, lfgNote: '后纪 A5' }), online('2')]), {
      answers: { [`POST /api/friends/${fid('1')}/invite`]: reply({ code: 'ABC123' }) },
    })
    const lfg = page.view.find('[data-test=lfg-friends]')
    expect(lfg.text()).toContain('求队中 · 1')
    expect(lfg.text()).toContain('后纪 A5')
    expect(page.rows().map((row) => row.find('.friend-row__name').text())).toEqual(['好友2'])
    await lfg
      .findAll('button')
      .find((button) => button.text() === '拉他')!
      .trigger('click')
    await flushPromises()
    expect(page.toasts.text).toBe('已邀请 好友1 进房 ABC123')
  })

  it('saves the looking-for-group signal into the store', async () => {
    const page = await openPage(snapshotOf(), { answers: { 'POST /api/me/lfg': reply({ lfg: true, lfgNote: '' }) } })
    await page.view.find('[data-test=lfg-toggle]').setValue(true)
    await flushPromises()
    expect(page.service.callsTo('POST', '/api/me/lfg').map((call) => call.body)).toEqual([{ on: true, note: '' }])
    expect(page.store.friends?.me.lfg).toBe(true)
    expect(page.toasts.text).toBe('求队信号已开启，好友能在列表顶部看到你')
  })
})
