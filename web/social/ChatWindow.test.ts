import { enableAutoUnmount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { reply } from '../shell/bridge/fake_service'
import { flush, openChatWindow, setVisibility, type ChatWindowOptions } from './chat_window_test_support'
import { friendOf, snapshotOf } from './social_test_support'
// Loaded once before any case, so that no case's time goes on its first transform.
import './ChatWindow.vue'

const NOW = new Date('2026-12-17T12:00:00.000Z')
const SEVEN = friendOf('7', { name: '小七', online: true, lastMsg: '晚上打吗', lastMsgAt: '2026-12-17T11:00:00.000Z' })
const EIGHT = friendOf('8', { name: '小八', unread: 2 })
const SNAPSHOT = snapshotOf([SEVEN, EIGHT])
const messagesOf = (fid: string) => `/api/friends/${fid}/messages`

function chatWindow(options: ChatWindowOptions = {}) {
  return openChatWindow({
    snapshot: SNAPSHOT,
    answers: {
      [`GET ${messagesOf(SEVEN.friendshipId)}`]: reply({ messages: [], hasMore: false }),
      [`POST /api/friends/${SEVEN.friendshipId}/read`]: reply({ ok: true }),
      [`GET ${messagesOf(EIGHT.friendshipId)}`]: reply({ messages: [], hasMore: false }),
      [`POST /api/friends/${EIGHT.friendshipId}/read`]: reply({ ok: true }),
    },
    ...options,
  })
}

const frameFor = (friend: typeof SEVEN, id: string) => ({
  id,
  from: friend.userId,
  fromName: friend.name,
  friendshipId: friend.friendshipId,
  body: `消息${id}`,
  at: '2026-12-17T11:59:00.000Z',
})

enableAutoUnmount(afterEach)

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] })
  localStorage.clear()
})

afterEach(() => {
  document.body.innerHTML = ''
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('the chat window', () => {
  it('lists the conversations, newest first, and opens the one the address names', async () => {
    const page = await chatWindow({ query: `?fid=${EIGHT.friendshipId}` })
    expect(page.rows()).toEqual([expect.stringContaining('小七'), expect.stringContaining('小八')])
    expect(page.view.find('[data-test=chat-panel]').exists()).toBe(true)
    expect(page.invoked('chat_active')).toEqual([{ fid: EIGHT.friendshipId }])
    expect(page.view.find('[data-test=chat-unread-total]').exists()).toBe(false)
  })

  it('opens the friends view on "chat-switch" with view friends, and an empty fid clears the target', async () => {
    const page = await chatWindow()
    page.switchTo(SEVEN.friendshipId)
    await flush()
    expect(page.invoked('chat_active')).toEqual([{ fid: SEVEN.friendshipId }])
    page.switchTo('', 'friends')
    await flush()
    expect(page.view.find('[data-test=fv-tab-list]').exists()).toBe(true)
    // A new session of the main page reloads the lists; no conversation is opened again.
    page.fromMain('chat-auth', { id: page.session.id })
    await flush()
    expect(page.view.find('[data-test=fv-tab-list]').exists()).toBe(true)
    expect(page.invoked('chat_active')).toHaveLength(1)
  })

  it('ignores a "chat-switch" that another window sent', async () => {
    const page = await chatWindow()
    page.chat.deliver('chat-switch', { fid: SEVEN.friendshipId, view: null }, 'notify')
    await flush()
    expect(page.invoked('chat_active')).toEqual([])
  })

  it('tells the main page a message of the open conversation was seen, and counts others unread', async () => {
    const page = await chatWindow()
    page.switchTo(SEVEN.friendshipId)
    await flush()
    page.fromMain('chat-msg', frameFor(SEVEN, 'm1'))
    page.fromMain('chat-msg', frameFor(EIGHT, 'm2'))
    await flush()
    expect(page.sentToMain('chat-msg-seen')).toEqual([{ from: '7' }])
    expect(page.view.findAll('[data-test=conv-unread]').map((badge) => badge.text())).toEqual(['3'])
    expect(page.view.find('[data-test=chat-unread-total]').text()).toBe('3')
    expect(page.rows()[0]).toContain('消息m2')
  })

  it('counts a message of the open conversation unread while the window is hidden, until it is shown', async () => {
    const page = await chatWindow()
    page.switchTo(SEVEN.friendshipId)
    await flush()
    setVisibility('hidden')
    page.fromMain('chat-msg', frameFor(SEVEN, 'm1'))
    await flush()
    expect(page.sentToMain('chat-msg-seen')).toEqual([])
    expect(page.view.find('[data-test=chat-unread-total]').text()).toBe('3')
    setVisibility('visible')
    await flush()
    expect(page.sentToMain('chat-msg-seen')).toEqual([{ from: '7' }])
    expect(page.view.find('[data-test=chat-unread-total]').text()).toBe('2')
  })

  it('takes frames only from the main window', async () => {
    const page = await chatWindow()
    page.chat.deliver('chat-msg', frameFor(EIGHT, 'm2'), 'notify')
    await flush()
    expect(page.view.find('[data-test=chat-unread-total]').text()).toBe('2')
  })

  it('waits for a sign-in in the main window and notices one made at 30 s', async () => {
    const page = await chatWindow({ signedIn: false })
    expect(page.view.find('[data-test=chat-blocked]').text()).toBe('未登录——请先在主窗登录')
    await flush(30_000)
    page.session.id = '1'
    await flush(1500)
    expect(page.view.find('[data-test=chat-blocked]').exists()).toBe(false)
    expect(page.rows()).toHaveLength(2)
  })

  it('stops asking 40 s after the poll began', async () => {
    const page = await chatWindow({ signedIn: false })
    await flush(41_000)
    const asked = page.sentToMain('chat-api').length
    page.session.id = '1'
    await flush(20_000)
    expect(page.sentToMain('chat-api')).toHaveLength(asked)
    expect(asked).toBeGreaterThan(20)
    expect(page.view.find('[data-test=chat-blocked]').exists()).toBe(true)
  })

  it('empties its lists when the main window signs out, and follows a new sign-in', async () => {
    const page = await chatWindow()
    page.session.id = ''
    page.fromMain('chat-auth', { id: '' })
    await flush()
    expect(page.view.find('[data-test=chat-blocked]').text()).toBe('未登录——请先在主窗登录')
    page.session.id = '1'
    page.fromMain('chat-auth', { id: '1' })
    await flush()
    expect(page.rows()).toHaveLength(2)
  })

  it('can always be hidden from its header, also while it cannot reach the main page', async () => {
    const page = await chatWindow({ signedIn: false })
    await page.view.find('[data-test=chat-hide]').trigger('click')
    await page.view.find('[data-test=chat-minimize]').trigger('click')
    await flush()
    expect(page.windowCalls('hide')).toHaveLength(1)
    expect(page.windowCalls('minimize')).toHaveLength(1)
    expect(page.windowCalls('close')).toHaveLength(0)
  })

  it.each([
    { answer: { value: null }, pinned: true, stored: '1', toast: '' },
    { answer: { reject: 'no chat window' }, pinned: false, stored: '0', toast: '置顶设置失败' },
  ])('pins the window on top, and takes the pin back when the shell refuses ($stored)', async ({ answer, pinned, stored, toast }) => {
    const page = await chatWindow({ commands: { chat_set_topmost: answer } })
    await page.view.find('[data-test=chat-pin]').trigger('click')
    await flush()
    expect(page.invoked('chat_set_topmost')).toEqual([{ on: true }])
    expect(page.view.find('[data-test=chat-pin]').attributes('aria-pressed')).toBe(String(pinned))
    expect(localStorage.getItem('wf-chat-topmost')).toBe(stored)
    expect(page.toasts.visible ? page.toasts.text : '').toBe(toast)
  })

  it('asks the shell to stay on top at start when it was pinned before', async () => {
    localStorage.setItem('wf-chat-topmost', '1')
    const page = await chatWindow()
    expect(page.invoked('chat_set_topmost')).toEqual([{ on: true }])
  })

  it('clears a conversation after the confirmation and rebuilds its pane', async () => {
    const page = await chatWindow({ answers: {} })
    page.service.routes[`POST /api/friends/${SEVEN.friendshipId}/messages/clear`] = reply({ ok: true })
    page.service.routes[`GET ${messagesOf(SEVEN.friendshipId)}`] = reply({ messages: [], hasMore: false })
    page.service.routes[`POST /api/friends/${SEVEN.friendshipId}/read`] = reply({ ok: true })
    await page.view.findAll('[data-test=conv-row]')[0].trigger('click')
    await flush()
    await page.view.findAll('[data-test=conv-row]')[0].trigger('contextmenu')
    await page.view.findAll('.context-menu button')[2].trigger('click')
    await flush()
    expect(document.body.textContent).toContain('清空与 小七 的聊天记录？')
    ;(document.querySelector('[data-test=clear-confirm]') as HTMLButtonElement).click()
    await flush()
    expect(page.service.callsTo('POST', `/api/friends/${SEVEN.friendshipId}/messages/clear`)).toHaveLength(1)
    expect(page.service.callsTo('GET', messagesOf(SEVEN.friendshipId))).toHaveLength(2)
    expect(page.rows()[0]).toContain('开始聊天')
    expect(page.toasts.text).toBe('聊天记录已清空')
  })

  it('runs in a plain browser without the shell and says it cannot connect', async () => {
    const page = await chatWindow({ shell: false })
    await flush(7000)
    expect(page.view.find('[data-test=chat-blocked]').text()).toBe('无法连接服务器')
  })
})
