import { DOMWrapper, flushPromises } from '@vue/test-utils'
import { describe, expect, it, vi } from 'vitest'
import FRIENDS from '../../tests/wire/social_friends.json'
import { PAGE_API_GLOBAL, type PageApi } from '../shell/bridge/page_api'
import { reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import { member, openRoomPage, stateOf, useRoomPageCases } from './room_test_support'
import type { Room } from './room_types'
// Loaded once before any case, so that no case's time goes on its first transform.
import './TeamRoom.vue'

const ROOM = '/api/team/rooms/ABC123'
const [BOB, CAT] = FRIENDS.friends
const INVITE_BOB = `/api/friends/${BOB.friendshipId}/invite`

async function openRoom(room: Partial<Room>, answers: Record<string, ServiceAnswer> = {}) {
  const page = await openRoomPage('/team/ABC123', { [`GET ${ROOM}`]: reply(stateOf(room, [member('1'), member('3')])), ...answers })
  // Dialogs live in the body, outside the page's own element.
  return { ...page, doc: new DOMWrapper(document.body) }
}

useRoomPageCases()

describe('the invite dialog', () => {
  const offline = { ...BOB, userId: '9', friendshipId: 'f9', name: 'zed', online: false, room: null }

  it('lists online friends outside the room; an invitation marks the row for as long as the page lives', async () => {
    const page = await openRoom(
      {},
      { 'GET /api/friends': reply({ ...FRIENDS, friends: [BOB, CAT, offline] }), [`POST ${INVITE_BOB}`]: reply({ code: 'ABC123' }) },
    )
    await page.doc.get('[data-test=room-invite]').trigger('click')
    await flushPromises()
    const rows = page.doc.findAll('[data-test=invite-row]')
    expect(rows.map((row) => row.text())).toEqual(['bob求队中YB2C7Y · 3/4邀请'])
    await page.doc.get('[data-test=invite-send]').trigger('click')
    await flushPromises()
    expect(page.requests('POST', INVITE_BOB)).toHaveLength(1)
    expect(page.toasts.text).toBe('已邀请 bob')
    page.doc.get<HTMLButtonElement>('[aria-label=关闭]').element.click()
    await flushPromises()
    await page.doc.get('[data-test=room-invite]').trigger('click')
    await flushPromises()
    const again = page.doc.get('[data-test=invite-row]').find('button')
    expect(again.text()).toBe('已邀')
    expect(again.element.disabled).toBe(true)
  })

  it.each([
    { case: 'the list cannot be read', answer: reply({ error: '服务出错' }, 500) },
    { case: 'nobody is left to invite', answer: reply({ ...FRIENDS, friends: [CAT, offline] }) },
  ])('$case: says so', async ({ answer }) => {
    const page = await openRoom({}, { 'GET /api/friends': answer })
    await page.doc.get('[data-test=room-invite]').trigger('click')
    await flushPromises()
    expect(page.doc.get('[data-test=invite-empty]').text()).toBe('没有在线且未进房的好友')
  })

  it('a refused invitation toasts the reason and leaves the row open', async () => {
    const page = await openRoom(
      {},
      {
        'GET /api/friends': reply(FRIENDS),
        [`POST ${INVITE_BOB}`]: reply({ code: 'FRIEND_ALREADY_IN_ROOM', error: '好友已在你的房间中' }, 409),
      },
    )
    await page.doc.get('[data-test=room-invite]').trigger('click')
    await flushPromises()
    await page.doc.get('[data-test=invite-send]').trigger('click')
    await flushPromises()
    expect(page.toasts.text).toBe('好友已在你的房间中')
    expect(page.toasts.kind).toBe('error')
    expect(page.doc.get('[data-test=invite-send]').text()).toBe('邀请')
  })
})

describe('the share button', () => {
  const SERVICE = 'http://127.0.0.1:5173'

  it.each([
    {
      case: 'a password room whose password this session knows',
      room: { hasPassword: true },
      remembered: 'Ab 12',
      link: `${SERVICE}/team/ABC123?pwd=Ab%2012`,
      toast: '邀请链接已复制，已包含房间密码，请只发给可信的队友',
    },
    {
      case: 'a password room from another session',
      room: { hasPassword: true },
      remembered: '',
      link: `${SERVICE}/team/ABC123`,
      toast: '邀请链接已复制，但需要把房间密码另行告知队友',
    },
    { case: 'a room without a password', room: { hasPassword: false }, remembered: 'Ab12', link: `${SERVICE}/team/ABC123`, toast: '' },
  ])('$case', async ({ room, remembered, link, toast }) => {
    const written = vi.spyOn(navigator.clipboard, 'writeText').mockResolvedValue(undefined)
    const page = await openRoom(room)
    if (remembered) sessionStorage.setItem('wf-room-password:ABC123', remembered)
    const button = page.doc.get('[data-test=room-share]')
    expect(button.attributes('title')).toBe('复制邀请链接：/team/ABC123')
    await button.trigger('click')
    await flushPromises()
    expect(written).toHaveBeenCalledWith(link)
    expect(page.toasts.visible ? page.toasts.text : '').toBe(toast)
    expect(button.text()).toBe('链接已复制')
    await vi.advanceTimersByTimeAsync(1799)
    expect(button.text()).toBe('链接已复制')
    await vi.advanceTimersByTimeAsync(1)
    expect(button.text()).toBe('分享房间码')
  })

  it('a copy that fails every way says so on the button', async () => {
    vi.spyOn(navigator.clipboard, 'writeText').mockRejectedValue(new Error('refused'))
    const page = await openRoom({})
    const shell = Reflect.get(window, PAGE_API_GLOBAL) as PageApi
    shell.clipboardManager.writeText = () => Promise.reject(new Error('busy'))
    const button = page.doc.get('[data-test=room-share]')
    await button.trigger('click')
    await flushPromises()
    expect(button.text()).toBe('复制失败，请手动复制')
    await vi.advanceTimersByTimeAsync(1800)
    expect(button.text()).toBe('分享房间码')
  })
})
