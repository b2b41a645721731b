import { flushPromises, mount } from '@vue/test-utils'
import { beforeAll, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, provide, ref } from 'vue'
import { reply } from '../shell/bridge/fake_service'
import BLOCKED from '../../tests/wire/team_block.json'
import MESSAGES from '../../tests/wire/team_messages.json'
import REPORTED from '../../tests/wire/social_report.json'
import REPORT_PENDING from '../../tests/wire/social_report_pending.json'
import type RoomBlockDialog from './RoomBlockDialog.vue'
import type RoomReportDialog from './RoomReportDialog.vue'
import { loadRoomPage, member, settle, stateOf, useRoomPageCases } from './room_test_support'
import type { RoomChatMessage } from './room_types'

const ROOM = '/api/team/rooms/ABC123'
const custom = { kind: 'custom', era: '钢铁', hostUserId: '2' }
const said = (id: string, userId: string, body: string): RoomChatMessage => ({
  id,
  userId,
  name: `u${userId}`,
  body,
  createdAt: '2026-12-17T12:00:00.000Z',
})

// The page's parts under test, with the room page's shared values as the page provides them.
async function openChat(answers: Parameters<typeof loadRoomPage>[0] = {}) {
  const page = await loadRoomPage({ [`GET ${ROOM}/messages`]: reply({ ...MESSAGES, messages: [said('a', '2', '大家好')] }), ...answers })
  page.store.enter(stateOf(custom, [member('1'), member('2', { name: '卡门' }), member('3')]))
  await settle()
  await vi.waitFor(() => expect(page.store.chatLoading).toBe(false))
  // Loaded after the fresh modules of the page, so that they share its store, toast and confirm.
  const { default: RoomChat } = await import('./RoomChat.vue')
  const { default: ReportDialog } = await import('./RoomReportDialog.vue')
  const { default: BlockDialog } = await import('./RoomBlockDialog.vue')
  const { createRoomPage, ROOM_PAGE } = await import('./room_page')
  const events: { report: unknown[][]; menu: unknown[] } = { report: [], menu: [] }
  const report = ref<InstanceType<typeof RoomReportDialog>>()
  const block = ref<InstanceType<typeof RoomBlockDialog>>()
  const Harness = defineComponent(() => {
    provide(ROOM_PAGE, createRoomPage(page.store))
    return () => [
      h(RoomChat, {
        onReport: (...args: unknown[]) => events.report.push(args),
        onMemberMenu: (request: unknown) => events.menu.push(request),
      }),
      h(ReportDialog, { ref: report }),
      h(BlockDialog, { ref: block }),
    ]
  })
  const view = mount(Harness, { attachTo: document.body })
  await flushPromises()
  await settle()
  const list = view.get('[data-test=chat-list]').element as HTMLElement
  return { ...page, view, list, events, report, block }
}

// The test page has no layout: the list's heights are the test's to give.
function layOut(list: HTMLElement, scrollTop: number) {
  Object.defineProperty(list, 'scrollHeight', { value: 1000, configurable: true })
  Object.defineProperty(list, 'clientHeight', { value: 300, configurable: true })
  list.scrollTop = scrollTop
  list.dispatchEvent(new Event('scroll'))
}

const dialogText = () => document.querySelector('.wf-dialog')?.textContent ?? ''

useRoomPageCases()

// Each case imports the chat afresh; the first import of all compiles it, once, here rather
// than inside the first case's time.
beforeAll(async () => {
  await Promise.all([import('./RoomChat.vue'), import('./RoomReportDialog.vue'), import('./RoomBlockDialog.vue'), import('./room_page')])
}, 60_000)

describe('the room chat', () => {
  it('shows "1 条新消息" when a message comes 100 px above the end, and drops it back at the end', async () => {
    const chat = await openChat()
    layOut(chat.list, 1000 - 300 - 100)
    expect(chat.store.chatNearBottom).toBe(false)
    chat.stream().frame('chat', { message: said('b', '2', '人齐开车') })
    await flushPromises()
    expect(chat.view.get('[data-test=chat-unread]').text()).toBe('1 条新消息')
    layOut(chat.list, 1000 - 300 - 10)
    await flushPromises()
    expect(chat.view.find('[data-test=chat-unread]').exists()).toBe(false)
  })

  it('hides the messages of a blocked member, which never count as new', async () => {
    const chat = await openChat()
    chat.store.addBlocked('3')
    layOut(chat.list, 0)
    chat.stream().frame('chat', { message: said('b', '3', '广告') })
    await flushPromises()
    expect(chat.view.findAll('[data-test=chat-text]').map((m) => m.text())).toEqual(['大家好'])
    expect(chat.view.find('[data-test=chat-unread]').exists()).toBe(false)
  })

  it('sends with Enter and keeps Shift+Enter for a new line', async () => {
    const chat = await openChat({ [`POST ${ROOM}/messages`]: reply({ message: said('m', '1', '收车了') }) })
    const input = chat.view.get('[data-test=chat-input]')
    await input.setValue('收车了')
    await input.trigger('keydown', { key: 'Enter', shiftKey: true })
    expect(chat.requests('POST', `${ROOM}/messages`)).toHaveLength(0)
    await input.trigger('keydown', { key: 'Enter' })
    await flushPromises()
    expect(chat.requests('POST', `${ROOM}/messages`).map((call) => call.body)).toEqual([{ body: '收车了' }])
    expect((input.element as HTMLTextAreaElement).value).toBe('')
  })

  it('disables the input of a muted member with the reason', async () => {
    const chat = await openChat()
    chat.store.applyRoomState(stateOf({ ...custom, chatMutedAll: true }, [member('1'), member('2')]))
    await flushPromises()
    const input = chat.view.get('[data-test=chat-input]').element as HTMLTextAreaElement
    expect(input.disabled).toBe(true)
    expect(input.placeholder).toBe('房主开启了全员禁言，暂时无法发言')
  })

  it('asks for the menu of a sender and flags a message for a report', async () => {
    const chat = await openChat()
    await chat.view.get('[data-test=chat-name]').trigger('click')
    expect(chat.events.menu).toMatchObject([{ userId: '2', name: 'u2' }])
    await chat.view.get('[data-test=chat-report]').trigger('click')
    expect(chat.events.report).toEqual([['2', { chatMessage: said('a', '2', '大家好') }]])
  })
})

describe('the report dialog', () => {
  it('reports a message of one who left by its name, and counts the target as reported', async () => {
    const chat = await openChat({ 'POST /api/team/reports': reply(REPORTED) })
    chat.report.value!.open('9', { chatMessage: said('x', '9', '加群领白金') })
    await flushPromises()
    expect(dialogText()).toContain('举报对象：u9（人工审核，恶意举报会被处罚）｜附带消息：“加群领白金”')
    const detail = document.querySelector('[data-test=report-detail]') as HTMLTextAreaElement
    detail.value = ' 刷 '
    detail.dispatchEvent(new Event('input'))
    ;(document.querySelector('[data-test=report-submit]') as HTMLButtonElement).click()
    await flushPromises()
    expect(document.querySelector('[data-test=report-error]')?.textContent).toBe('举报说明至少写 3 个字')
    detail.value = '一直刷屏 '
    detail.dispatchEvent(new Event('input'))
    ;(document.querySelector('[data-test=report-submit]') as HTMLButtonElement).click()
    await flushPromises()
    expect(chat.requests('POST', '/api/team/reports').map((call) => call.body)).toEqual([
      { targetId: '9', roomId: String(chat.store.room!.id), category: 'spam_ads', detail: '一直刷屏 ', chatMessageId: 'x' },
    ])
    expect(chat.store.reportedPending.has('9')).toBe(true)
    expect(chat.toasts.text).toBe('举报已提交，等待人工审核')
    expect(document.querySelector('.wf-dialog')).toBeNull()
  })

  it('takes a 409 as reported and closes with its message', async () => {
    const chat = await openChat({ 'POST /api/team/reports': { status: 409, body: REPORT_PENDING } })
    chat.report.value!.open('2', { name: '卡门' })
    await flushPromises()
    expect((document.querySelector('[data-test=report-category]') as HTMLSelectElement).value).toBe('other')
    const detail = document.querySelector('[data-test=report-detail]') as HTMLTextAreaElement
    detail.value = '一直挂机'
    detail.dispatchEvent(new Event('input'))
    ;(document.querySelector('[data-test=report-submit]') as HTMLButtonElement).click()
    await flushPromises()
    expect(chat.store.reportedPending.has('2')).toBe(true)
    expect(chat.toasts.text).toBe('该举报正在受理中')
    expect(document.querySelector('.wf-dialog')).toBeNull()
  })
})

describe('the block dialog', () => {
  it.each([
    { split: 'left', exitNotice: '已拉黑 卡门，并退出了该房间', toast: '' },
    { split: 'kicked', exitNotice: null, toast: '已将 卡门 移出房间并拉黑' },
    { split: undefined, exitNotice: null, toast: '已拉黑 卡门' },
  ])('after a split "$split"', async ({ split, exitNotice, toast }) => {
    const chat = await openChat({ 'POST /api/team/blocks': reply({ ok: BLOCKED.ok, ...(split ? { split } : {}) }) })
    chat.block.value!.open(chat.store.memberById('2')!)
    await flushPromises()
    ;(document.querySelector('[data-test=block-confirm]') as HTMLButtonElement).click()
    await flushPromises()
    expect(chat.requests('POST', '/api/team/blocks').map((call) => call.body)).toEqual([{ targetId: '2' }])
    if (exitNotice) {
      expect(chat.store.room).toBeNull()
      expect(chat.store.exitNotice).toBe(exitNotice)
    } else {
      expect(chat.store.room).not.toBeNull()
      expect(chat.store.blockIds.has('2')).toBe(true)
      expect(chat.toasts.text).toBe(toast)
    }
  })

  it('says a failure and keeps the room', async () => {
    const chat = await openChat({
      'POST /api/team/blocks': { status: 409, body: { code: 'BLOCK_LIMIT', error: '黑名单已满（最多 100 人）' } },
    })
    chat.block.value!.open(chat.store.memberById('2')!)
    await flushPromises()
    ;(document.querySelector('[data-test=block-confirm]') as HTMLButtonElement).click()
    await flushPromises()
    expect(chat.toasts.text).toBe('黑名单已满（最多 100 人）')
    expect(chat.store.blockIds.has('2')).toBe(false)
    expect(dialogText()).toContain('拉黑该玩家？')
  })
})
