import { enableAutoUnmount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import { flush, openChatWindow, type ChatWindowPage } from './chat_window_test_support'
import { friendOf, snapshotOf } from './social_test_support'
import type { FriendsSnapshot } from './social_types'
// Loaded once before any case, so that no case's time goes on its first transform.
import './ChatWindow.vue'

const SEVEN = friendOf('7', { name: '小七', online: true })
const EIGHT = friendOf('8', { name: '小八' })
const GROUP = { id: 'g1', name: '固定队', sort: 0 }
const SIGNATURE = '今晚后纪光辉'

function friendsView(snapshot: FriendsSnapshot, answers: Record<string, ServiceAnswer> = {}) {
  return openChatWindow({ query: '?view=friends', snapshot, answers })
}

const plain = snapshotOf([SEVEN, EIGHT], { me: { lfg: false, lfgNote: '', signature: SIGNATURE } })
const grouped = () => snapshotOf([{ ...SEVEN, groupId: GROUP.id }, EIGHT], { groups: [{ ...GROUP }] })

const sectionOf = (page: ChatWindowPage, name: string) =>
  page
    .friendRows()
    .filter((row) => row.text().includes(name))
    .map((row) => row.attributes('data-section'))
const dialogButton = (test: string) => document.querySelector(`[data-test=${test}]`) as HTMLButtonElement
const menuItem = (page: ChatWindowPage, text: string) => page.view.findAll('.context-menu button').find((button) => button.text() === text)

async function rightClickRow(page: ChatWindowPage, name: string) {
  await page
    .friendRows()
    .find((row) => row.text().includes(name))
    ?.trigger('contextmenu')
}

async function typeGroupName(name: string) {
  const field = document.querySelector('[data-test=fv-group-name]') as HTMLInputElement
  field.value = name
  field.dispatchEvent(new Event('input'))
  await flush()
  dialogButton('fv-group-ok').click()
  await flush()
}

enableAutoUnmount(afterEach)

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] })
  localStorage.clear()
})

afterEach(() => {
  document.body.innerHTML = ''
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('the own signature', () => {
  it.each([
    { name: 'a long one is cut to 30 characters', typed: '长'.repeat(40), sent: ['长'.repeat(30)], shown: '长'.repeat(30) },
    { name: 'an unchanged one sends nothing', typed: ` ${SIGNATURE} `, sent: [], shown: SIGNATURE },
  ])('$name', async ({ typed, sent, shown }) => {
    const page = await friendsView(plain, {
      'POST /api/me/signature': (call) => reply({ signature: (call.body as { text: string }).text }),
    })
    await page.view.find('[data-test=fv-signature]').trigger('click')
    await page.view.find('[data-test=fv-signature-field]').setValue(typed)
    await page.view.find('[data-test=fv-signature-field]').trigger('keydown', { key: 'Enter' })
    await flush()
    expect(page.service.callsTo('POST', '/api/me/signature').map((call) => (call.body as { text: string }).text)).toEqual(sent)
    expect(page.view.find('[data-test=fv-signature]').text()).toBe(shown)
  })

  it('shows the saved signature again when saving fails', async () => {
    const page = await friendsView(plain, { 'POST /api/me/signature': reply({ code: 'TOO_OFTEN', error: '改得太频繁了' }, 429) })
    await page.view.find('[data-test=fv-signature]').trigger('click')
    await page.view.find('[data-test=fv-signature-field]').setValue('新签名')
    await page.view.find('[data-test=fv-signature-field]').trigger('blur')
    await flush()
    expect(page.view.find('[data-test=fv-signature]').text()).toBe(SIGNATURE)
    expect(page.toasts.text).toBe('改得太频繁了')
  })

  it('sends the signature, cut to a note of 9 characters, when the looking-for-group signal has no note', async () => {
    const long = snapshotOf([SEVEN], { me: { lfg: false, lfgNote: '', signature: '一二三四五六七八九十十一' } })
    const page = await friendsView(long, { 'POST /api/me/lfg': reply({ lfg: true, lfgNote: '一二三四五六七八九' }) })
    await page.view.find('[data-test=fv-lfg]').setValue(true)
    await flush()
    expect(page.service.callsTo('POST', '/api/me/lfg').map((call) => call.body)).toEqual([{ on: true, note: '一二三四五六七八九' }])
    expect(page.view.find('[data-test=fv-signature]').text()).toBe('求队中 · 一二三四五六七八九十十一')
    expect(page.toasts.text).toBe('求队信号已开启')
  })
})

describe('groups', () => {
  it('creates a group for a friend waiting to move into it', async () => {
    const page = await friendsView(plain, {
      'POST /api/friends/groups': reply({ group: { id: 'g9', name: '开黑' } }),
      'POST /api/friends/groups/member': reply({ ok: true }),
    })
    await rightClickRow(page, '小七')
    await menuItem(page, '移动到分组 ›')?.trigger('click')
    await menuItem(page, '＋ 新建分组并移入…')?.trigger('click')
    await flush()
    await typeGroupName(' 开黑 ')
    expect(page.service.callsTo('POST', '/api/friends/groups').map((call) => call.body)).toEqual([{ name: '开黑' }])
    expect(page.service.callsTo('POST', '/api/friends/groups/member').map((call) => call.body)).toEqual([{ friendId: '7', groupId: 'g9' }])
    expect(sectionOf(page, '小七')).toEqual(['g:g9'])
    expect(page.toasts.text).toBe('分组「开黑」已创建')
  })

  it('renames a group from its menu', async () => {
    const page = await friendsView(grouped(), { 'PUT /api/friends/groups/g1': reply({ ok: true }) })
    await page.view.find('[data-test=fv-section][data-key="g:g1"]').trigger('contextmenu')
    await menuItem(page, '重命名分组')?.trigger('click')
    await flush()
    await typeGroupName('周末队')
    expect(page.service.callsTo('PUT', '/api/friends/groups/g1').map((call) => call.body)).toEqual([{ name: '周末队' }])
    expect(page.view.find('[data-test=fv-section][data-key="g:g1"]').text()).toContain('周末队')
  })

  it('puts the members of a deleted group back into their status sections', async () => {
    const page = await friendsView(grouped(), { 'DELETE /api/friends/groups/g1': reply({ ok: true }) })
    expect(sectionOf(page, '小七')).toEqual(['g:g1'])
    await page.view.find('[data-test=fv-section][data-key="g:g1"] .fv-section__more').trigger('click')
    await menuItem(page, '删除分组')?.trigger('click')
    await flush()
    expect(document.body.textContent).toContain('组内 1 位好友会回到状态分组')
    dialogButton('fv-group-delete').click()
    await flush()
    expect(page.service.callsTo('DELETE', '/api/friends/groups/g1')).toHaveLength(1)
    expect(sectionOf(page, '小七')).toEqual(['2'])
    expect(page.view.find('[data-test=fv-section][data-key="g:g1"]').exists()).toBe(false)
  })

  it.each([
    { name: '小八', disabled: true },
    { name: '小七', disabled: false },
  ])('offers "未分组" to $name only when in a group', async ({ name, disabled }) => {
    const page = await friendsView(grouped(), { 'POST /api/friends/groups/member': reply({ ok: true }) })
    await rightClickRow(page, name)
    await menuItem(page, '移动到分组 ›')?.trigger('click')
    const none = page.view.find('[data-test=fv-move-none]')
    expect(none.attributes('disabled') !== undefined).toBe(disabled)
    if (disabled) return
    await none.trigger('click')
    await flush()
    expect(page.service.callsTo('POST', '/api/friends/groups/member').map((call) => call.body)).toEqual([{ friendId: '7', groupId: null }])
    expect(sectionOf(page, '小七')).toEqual(['2'])
    expect(page.toasts.text).toBe('已把 小七 移出分组')
  })
})

describe('the friend list', () => {
  it('keeps a folded section folded when the window loads again', async () => {
    const first = await friendsView(plain)
    await first.view.find('[data-test=fv-section][data-key="2"]').trigger('click')
    expect(sectionOf(first, '小七')).toEqual([])
    first.view.unmount()
    const again = await friendsView(plain)
    expect(sectionOf(again, '小七')).toEqual([])
    expect(sectionOf(again, '小八')).toEqual(['4'])
    await again.view.find('[data-test=fv-section][data-key="2"]').trigger('click')
    expect(sectionOf(again, '小七')).toEqual(['2'])
  })

  it('lists a pinned friend only in the pinned section', async () => {
    localStorage.setItem('wf-chat-pins', JSON.stringify([SEVEN.friendshipId]))
    const page = await friendsView(grouped())
    expect(sectionOf(page, '小七')).toEqual(['pin'])
    expect(page.view.find('[data-test=fv-section][data-key="g:g1"]').text()).toContain('0')
  })

  it('opens a conversation from a friend row', async () => {
    const page = await friendsView(plain, {
      [`GET /api/friends/${SEVEN.friendshipId}/messages`]: reply({ messages: [], hasMore: false }),
      [`POST /api/friends/${SEVEN.friendshipId}/read`]: reply({ ok: true }),
    })
    await page.friendRows()[0].trigger('click')
    await flush()
    expect(page.invoked('chat_active')).toEqual([{ fid: SEVEN.friendshipId }])
    expect(page.view.find('[data-test=chat-panel]').exists()).toBe(true)
  })

  it('accepts a friend request and reloads the friends', async () => {
    const incoming = snapshotOf([], { incoming: [{ friendshipId: 'f-9', name: '小九' }] })
    const page = await friendsView(incoming, { 'POST /api/friends/f-9/accept': reply({ ok: true }) })
    await page.view.find('[data-test=fv-tab-req]').trigger('click')
    expect(page.view.find('[data-test=fv-incoming]').text()).toContain('请求加你为好友')
    await page.view.find('[data-test=fv-incoming] button').trigger('click')
    await flush()
    expect(page.service.callsTo('POST', '/api/friends/f-9/accept')).toHaveLength(1)
    expect(page.service.callsTo('GET', '/api/friends').length).toBeGreaterThan(1)
    expect(page.toasts.text).toBe('已添加好友')
  })
})
