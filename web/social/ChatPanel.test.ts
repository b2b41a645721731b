import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { reactive } from 'vue'
import SENT from '../../tests/wire/social_message_sent.json'
import { reply } from '../shell/bridge/fake_service'
import { friendOf, loadSocialPage, ME, messageOf } from './social_test_support'
import type { DirectMessage } from './social_types'
// Loaded once before any case, so that no case's time goes on its first transform.
import './ChatPanel.vue'

const NOW = new Date('2026-12-17T12:00:00.000Z')
const FID = '00000000-0000-4000-8000-000000000007'
const PATH = `/api/friends/${FID}`
const ago = (ms: number) => new Date(NOW.getTime() - ms).toISOString()
const peer = (id: string, fields: Partial<DirectMessage> = {}) => messageOf(id, { from: '7', at: ago(600_000), ...fields })
const mine = (id: string, fields: Partial<DirectMessage> = {}) => messageOf(id, { at: ago(600_000), ...fields })

async function openPanel(messages: DirectMessage[] = [], answers = {}, hasMore = false) {
  const page = await loadSocialPage({
    visible: true,
    answers: {
      [`GET ${PATH}/messages`]: reply({ messages, hasMore }),
      [`POST ${PATH}/read`]: reply({ ok: true }),
      ...answers,
    },
  })
  page.signIn()
  const friend = reactive(friendOf('7', { name: '小七', unread: 3, online: true }))
  const { default: ChatPanel } = await import('./ChatPanel.vue')
  const view = mount(ChatPanel, { props: { friend }, attachTo: document.body })
  const loadingShown = view.text().includes('加载中…')
  await flushPromises()
  return { ...page, view, friend, loadingShown }
}

const bubbles = (view: Awaited<ReturnType<typeof openPanel>>['view']) => view.findAll('[data-test=chat-bubble]').map((b) => b.text())
const frame = (name: string, detail: unknown) => window.dispatchEvent(new CustomEvent(name, { detail }))

enableAutoUnmount(afterEach)

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, toFake: ['setTimeout', 'clearTimeout', 'Date'] })
})

afterEach(() => {
  document.body.innerHTML = ''
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('ChatPanel', () => {
  it('shows the newest messages, marks them read and clears the unread count', async () => {
    const panel = await openPanel([peer('1', { body: '在吗' }), mine('2', { body: '在' })])
    expect(panel.loadingShown).toBe(true)
    expect(bubbles(panel.view)).toEqual(['在吗', '在'])
    expect(panel.service.callsTo('POST', `${PATH}/read`)).toHaveLength(1)
    expect(panel.friend.unread).toBe(0)
  })

  it('says so when there is nothing yet', async () => {
    const panel = await openPanel()
    expect(panel.view.text()).toContain('还没有消息——说点什么吧')
  })

  it('sends on Enter, appends the answer and empties the field; Shift+Enter does not send', async () => {
    const sent = { ...SENT.message, ...mine('9', { body: '来打核桃', at: NOW.toISOString() }) }
    const panel = await openPanel([], { [`POST ${PATH}/messages`]: reply({ message: sent }) })
    const input = panel.view.find('[data-test=chat-input]')
    await input.setValue('  来打核桃  ')
    await input.trigger('keydown', { key: 'Enter', shiftKey: true })
    await flushPromises()
    expect(panel.service.callsTo('POST', `${PATH}/messages`)).toHaveLength(0)
    await input.trigger('keydown', { key: 'Enter' })
    await flushPromises()
    expect(panel.service.callsTo('POST', `${PATH}/messages`).map((call) => call.body)).toEqual([{ body: '来打核桃' }])
    expect(bubbles(panel.view)).toEqual(['来打核桃'])
    expect((input.element as HTMLTextAreaElement).value).toBe('')
    expect(panel.view.emitted('sent')).toEqual([[sent]])
  })

  it('keeps a blank text from being sent', async () => {
    const panel = await openPanel()
    await panel.view.find('[data-test=chat-input]').setValue('   ')
    expect(panel.view.find('[data-test=chat-send]').attributes('disabled')).toBeDefined()
  })

  it('shows the service refusal of a send', async () => {
    const panel = await openPanel([], { [`POST ${PATH}/messages`]: reply({ code: 'SOCIAL_NOT_FRIENDS', error: '你们还不是好友' }, 403) })
    await panel.view.find('[data-test=chat-input]').setValue('hi')
    await panel.view.find('[data-test=chat-send]').trigger('click')
    await flushPromises()
    expect([panel.toasts.text, panel.toasts.kind]).toEqual(['你们还不是好友', 'error'])
  })

  it.each([
    [119_000, true],
    [121_000, false],
  ])('offers the recall of an own message sent %i ms ago: %s', async (age, offered) => {
    const panel = await openPanel([mine('1', { body: '说错了', at: ago(age) })], { [`POST ${PATH}/messages/recall`]: reply({ ok: true }) })
    await panel.view.find('[data-test=chat-bubble]').trigger('contextmenu', { clientX: 10, clientY: 10 })
    const items = panel.view.findAll('[role=menuitem]')
    expect(items.map((item) => item.text())).toEqual(offered ? ['复制', '撤回'] : ['复制'])
    if (!offered) return
    await items[1].trigger('click')
    await flushPromises()
    expect(panel.service.callsTo('POST', `${PATH}/messages/recall`).map((call) => call.body)).toEqual([{ messageId: '1' }])
    expect(panel.view.find('[data-test=chat-recalled]').text()).toBe('你撤回了一条消息')
    expect(panel.toasts.text).toBe('消息已撤回')
  })

  it("offers a report only on the peer's messages, and keeps a two-character detail from being sent", async () => {
    const panel = await openPanel([peer('1', { body: '加群领白金' })], { 'POST /api/team/reports': reply({ ok: true }) })
    await panel.view.find('[data-test=chat-bubble]').trigger('contextmenu', { clientX: 10, clientY: 10 })
    await panel.view.findAll('[role=menuitem]').at(-1)?.trigger('click')
    const detail = document.querySelector<HTMLTextAreaElement>('[data-test=report-detail]')
    const submit = document.querySelector<HTMLButtonElement>('[data-test=report-submit]')
    expect(document.body.textContent).toContain('引用消息：加群领白金')
    detail!.value = '骗子'
    detail!.dispatchEvent(new Event('input'))
    await flushPromises()
    expect(submit!.disabled).toBe(true)
    detail!.value = '发广告骗人'
    detail!.dispatchEvent(new Event('input'))
    await flushPromises()
    submit!.click()
    await flushPromises()
    expect(panel.service.callsTo('POST', '/api/team/reports').map((call) => call.body)).toEqual([
      { targetId: '7', category: 'other', detail: '发广告骗人', friendshipId: FID, chatMessageId: '1' },
    ])
    expect(document.querySelector('[role=dialog]')).toBeNull()
  })

  it('shows "已读" under the last own message only, when it was read', async () => {
    const panel = await openPanel([mine('1', { readAt: ago(1) }), mine('2', { readAt: ago(1) }), peer('3')])
    const list = panel.view.find('[data-test=chat-list]')
    expect(list.findAll('[data-test=chat-read]')).toHaveLength(1)
    expect(list.text().indexOf('已读')).toBeGreaterThan(list.text().indexOf('消息2'))
    expect(list.text().indexOf('已读')).toBeLessThan(list.text().indexOf('消息3'))
  })

  it("takes the friend's live messages once, and recalls", async () => {
    const panel = await openPanel([peer('1')])
    const live = { ...peer('2', { body: '上号' }), fromName: '小七', friendshipId: FID }
    frame('app://friend-msg', live)
    frame('app://friend-msg', live)
    frame('app://friend-msg', { ...live, id: '3', friendshipId: 'other' })
    await flushPromises()
    expect(bubbles(panel.view)).toEqual(['消息1', '上号'])
    expect(panel.service.callsTo('POST', `${PATH}/read`)).toHaveLength(2)
    frame('app://friend-msg-recall', { id: '2', friendshipId: FID })
    await flushPromises()
    expect(panel.view.find('[data-test=chat-recalled]').text()).toBe('小七撤回了一条消息')
  })

  it('marks a message that arrives out of view read only once the page is shown again', async () => {
    const panel = await openPanel([peer('1')])
    const showPage = (state: 'visible' | 'hidden') => {
      Object.defineProperty(document, 'visibilityState', { value: state, configurable: true })
      document.dispatchEvent(new Event('visibilitychange'))
    }
    showPage('hidden')
    panel.friend.unread = 1
    frame('app://friend-msg', { ...peer('2', { body: '在吗' }), friendshipId: FID })
    await flushPromises()
    expect(bubbles(panel.view)).toEqual(['消息1', '在吗'])
    expect(panel.service.callsTo('POST', `${PATH}/read`)).toHaveLength(1)
    expect(panel.friend.unread).toBe(1)
    showPage('visible')
    await flushPromises()
    expect(panel.service.callsTo('POST', `${PATH}/read`)).toHaveLength(2)
    expect(panel.friend.unread).toBe(0)
  })

  it('offers "新消息" instead of scrolling when the reader has scrolled up', async () => {
    const panel = await openPanel([peer('1')])
    const list = panel.view.find('[data-test=chat-list]').element as HTMLElement
    Object.defineProperty(list, 'scrollHeight', { value: 1000, configurable: true })
    Object.defineProperty(list, 'clientHeight', { value: 300, configurable: true })
    list.scrollTop = 600
    await panel.view.find('[data-test=chat-list]').trigger('scroll')
    frame('app://friend-msg', { ...peer('2'), friendshipId: FID })
    await flushPromises()
    expect(panel.view.find('[data-test=chat-new]').exists()).toBe(true)
    await panel.view.find('[data-test=chat-new]').trigger('click')
    await flushPromises()
    expect([list.scrollTop, panel.view.find('[data-test=chat-new]').exists()]).toEqual([1000, false])
  })

  it('shows the friend typing for 3 s and tells the friend 800 ms after the last key', async () => {
    const panel = await openPanel([], { [`POST ${PATH}/typing`]: reply({ ok: true }) })
    frame('app://friend-typing', { friendshipId: FID, from: '7' })
    frame('app://friend-typing', { friendshipId: FID, from: ME.id })
    await flushPromises()
    expect(panel.view.find('[data-test=chat-typing]').text()).toContain('小七正在输入…')
    await vi.advanceTimersByTimeAsync(3000)
    expect(panel.view.find('[data-test=chat-typing]').exists()).toBe(false)

    const input = panel.view.find('[data-test=chat-input]')
    await input.setValue('a')
    await vi.advanceTimersByTimeAsync(500)
    await input.setValue('ab')
    await vi.advanceTimersByTimeAsync(799)
    expect(panel.service.callsTo('POST', `${PATH}/typing`)).toHaveLength(0)
    await vi.advanceTimersByTimeAsync(1)
    expect(panel.service.callsTo('POST', `${PATH}/typing`)).toHaveLength(1)
  })

  it('sends no typing ping after the message it was typing', async () => {
    const sent = { ...SENT.message, ...mine('9', { body: '在吗', at: NOW.toISOString() }) }
    const panel = await openPanel([], {
      [`POST ${PATH}/messages`]: reply({ message: sent }),
      [`POST ${PATH}/typing`]: reply({ ok: true }),
    })
    const input = panel.view.find('[data-test=chat-input]')
    await input.setValue('在吗')
    await input.trigger('keydown', { key: 'Enter' })
    await vi.advanceTimersByTimeAsync(2000)
    expect(panel.service.callsTo('POST', `${PATH}/messages`)).toHaveLength(1)
    expect(panel.service.callsTo('POST', `${PATH}/typing`)).toHaveLength(0)
  })

  it('loads earlier messages in front', async () => {
    const panel = await openPanel(
      [peer('5')],
      { [`GET ${PATH}/messages?before=5`]: reply({ messages: [peer('4')], hasMore: false }) },
      true,
    )
    await panel.view.find('.chat-panel__older').trigger('click')
    await flushPromises()
    expect(bubbles(panel.view)).toEqual(['消息4', '消息5'])
    expect(panel.view.find('.chat-panel__older').exists()).toBe(false)
  })
})
