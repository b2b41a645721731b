import { flushPromises } from '@vue/test-utils'
import { describe, expect, it, vi } from 'vitest'
import RELICS from '../../tests/wire/relics.json'
import NOT_MEMBER from '../../tests/wire/team_not_member.json'
import { reply, type ServiceReply } from '../shell/bridge/fake_service'
import { FakeEventSource } from '../shell/bridge/fake_service'
import { member, openRoomPage as openPage, stateOf, useRoomPageCases } from './room_test_support'
// Loaded once before any case, so that no case's time goes on its first transform.
import './TeamRoom.vue'

const ROOM = '/api/team/rooms/ABC123'
const A1 = RELICS.data.find((relic) => relic.name === '古纪 A1')!

function later() {
  let release: (answer: ServiceReply) => void = () => undefined
  const held = new Promise<ServiceReply>((resolve) => (release = resolve))
  return { answer: () => held, release }
}

useRoomPageCases()

describe('the room page', () => {
  it.each([
    { case: 'a code of five', path: '/team/ABC12', answer: { status: 200, body: stateOf() }, toast: '房间码无效' },
    { case: 'a room that is gone', path: '/team/abc123', answer: { status: 404, body: { error: '没有' } }, toast: '房间不存在或已关闭' },
    { case: 'a failed read', path: '/team/abc123', answer: { status: 500, body: { error: '服务出错' } }, toast: '服务出错' },
  ])('$case toasts and goes to the lobby', async ({ path, answer, toast }) => {
    const page = await openPage(path, { [`GET ${ROOM}`]: answer })
    expect(page.toasts.text).toBe(toast)
    expect(page.router.currentRoute.value.fullPath).toBe('/team')
  })

  it('enters a lower-case code as a member and shows the seats', async () => {
    const state = stateOf({}, [member('1', { relic: '古纪 A1' }), member('2', { name: '卡门', relic: '中纪 B1', refinement: '光辉' })])
    const page = await openPage('/team/abc123', { [`GET ${ROOM}`]: { status: 200, body: state } })
    expect(page.store.room?.code).toBe('ABC123')
    expect(page.view.get('[data-test=room-name]').text()).toBe('光辉车')
    expect(page.view.get<HTMLInputElement>('[data-test=relic-input]').element.value).toBe('A1')
    expect(page.view.get('[data-test=peer-relic]').text()).toBe('核桃 中纪 B1 · 光辉')
    expect(page.view.findAll('[data-test=seat-empty]')).toHaveLength(2)
    expect(page.view.get('[data-test=round-continue]').text()).toBe('继续')
  })

  it('a non-member is joined at once with the invite password', async () => {
    const page = await openPage('/team/ABC123?pwd=ab-12', {
      [`GET ${ROOM}`]: { status: 403, body: { error: '不是成员' } },
      'POST /api/team/rooms/join': { status: 200, body: stateOf() },
    })
    await vi.waitFor(() => expect(page.store.inRoom).toBe(true))
    expect(page.requests('POST', '/api/team/rooms/join').map((r) => r.body)).toEqual([{ code: 'ABC123', password: 'ab12' }])
    expect(sessionStorage.getItem('wf-room-password:ABC123')).toBe('ab12')
    expect(page.router.currentRoute.value.fullPath).toBe('/team/ABC123')
  })

  it('a closed frame shows its notice and goes to the lobby; leaving the page keeps the seat', async () => {
    const page = await openPage('/team/ABC123', { [`GET ${ROOM}`]: { status: 200, body: stateOf() } })
    page.stream().frame('closed', { reason: 'kicked' })
    await flushPromises()
    expect(page.toasts.text).toBe('你已被房主移出房间')
    expect(page.router.currentRoute.value.fullPath).toBe('/team')
    expect(page.requests('POST', `${ROOM}/leave`)).toHaveLength(0)
  })

  it.each([
    { case: 'an unknown code restores the held relic', typed: 'Z9', input: 'A1', slot: [], toast: '未找到匹配"Z9"的核桃，已恢复' },
    { case: 'another code is chosen', typed: 'w1', input: 'W1', slot: [{ relic: '古纪 W1' }], toast: '' },
    { case: 'the same code sends nothing', typed: 'A1', input: 'A1', slot: [], toast: '' },
    { case: 'an emptied input clears the relic', typed: '  ', input: '', slot: [{ relic: '' }], toast: '' },
  ])('leaving the relic input: $case', async ({ typed, input, slot, toast }) => {
    const state = stateOf({}, [member('1', { relic: '古纪 A1' })])
    const answer = stateOf({}, [member('1', { relic: slot.length ? slot[0].relic : '古纪 A1' })])
    const page = await openPage('/team/ABC123', {
      [`GET ${ROOM}`]: { status: 200, body: state },
      [`POST ${ROOM}/slot`]: { status: 200, body: answer },
    })
    const field = page.view.get<HTMLInputElement>('[data-test=relic-input]')
    await field.trigger('focus')
    await field.setValue(typed)
    await field.trigger('blur')
    await flushPromises()
    expect(page.requests('POST', `${ROOM}/slot`).map((r) => r.body)).toEqual(slot)
    expect(field.element.value).toBe(input)
    if (toast) expect(page.toasts.text).toBe(toast)
  })

  it.each([
    {
      case: 'a member',
      host: '2',
      title: '确定离开这个房间吗？',
      body: '离开后座位会让给其他玩家，可凭房间码重新加入',
      notice: '已离开房间',
    },
    { case: 'the host', host: '1', title: '确定解散这个房间吗？', body: '关闭后所有成员会被立即移出，无法进行恢复', notice: '房间已解散' },
  ])('$case leaving is asked what it means, then leaves for the lobby', async ({ host, title, body, notice }) => {
    const state = stateOf({ hostUserId: host }, [member('1'), member('2')])
    const page = await openPage('/team/ABC123', {
      [`GET ${ROOM}`]: { status: 200, body: state },
      [`POST ${ROOM}/leave`]: { status: 200, body: { ok: true } },
    })
    const { settleConfirm, useConfirmState } = await import('../shell/kit/confirm')
    await page.view.get('[data-test=room-leave]').trigger('click')
    expect(useConfirmState()).toMatchObject({ open: true, title, html: body })
    settleConfirm(true)
    await flushPromises()
    expect(page.requests('POST', `${ROOM}/leave`)).toHaveLength(1)
    expect([page.toasts.text, page.router.currentRoute.value.fullPath]).toEqual([notice, '/team'])
  })

  it('drop buttons open only while a round runs and no drop is reported, until 修改', async () => {
    const running = stateOf({ roundState: 'running', roundNumber: 1 }, [member('1', { relic: '古纪 A1', dropName: A1.rewards[0].name })])
    const page = await openPage('/team/ABC123', { [`GET ${ROOM}`]: { status: 200, body: running } })
    const drops = () =>
      page.view
        .get('[data-test=drops]')
        .findAll('button.team-choice')
        .map((b) => (b.element as HTMLButtonElement).disabled)
    expect(drops()).toEqual(A1.rewards.map(() => true))
    await page.view.get('[data-test=drops]').get('button.wf-button').trigger('click')
    expect(drops()).toEqual(A1.rewards.map(() => false))
  })

  it('reads the drop table and the market catalogue once, through the relic store, for every visit', async () => {
    const page = await openPage('/team/ABC123', { [`GET ${ROOM}`]: reply(stateOf()) })
    await page.router.push('/team')
    await page.router.push('/team/ABC123')
    await vi.waitFor(() => expect(page.requests('GET', ROOM)).toHaveLength(2))
    expect(page.requests('GET', '/api/relics')).toHaveLength(1)
    expect(page.requests('GET', '/api/market/catalog')).toHaveLength(1)
  })

  // The user left the page while it was still loading: whatever answers then enters nothing.
  it.each([
    { case: 'the drop table', held: 'GET /api/relics', room: reply(stateOf()) },
    { case: 'the room', held: `GET ${ROOM}`, room: reply(stateOf()) },
    { case: 'the join', held: 'POST /api/team/rooms/join', room: reply(NOT_MEMBER, 403) },
  ])('leaving the page while $case loads enters nothing afterwards', async ({ held, room }) => {
    const slow = later()
    const page = await openPage('/team/ABC123', { [`GET ${ROOM}`]: room, [held]: slow.answer }, { settled: false })
    await vi.waitFor(() => expect(page.requests(held.split(' ')[0], held.split(' ')[1])).toHaveLength(1))
    await page.router.push('/team')
    slow.release(held === 'GET /api/relics' ? reply(RELICS) : reply(stateOf()))
    await flushPromises()
    await vi.advanceTimersByTimeAsync(60_000)
    expect(page.store.room).toBeNull()
    expect(page.requests('POST', `${ROOM}/heartbeat`)).toEqual([])
    expect(FakeEventSource.made).toEqual([])
    expect(page.trayRooms().filter((entry) => entry.code !== '')).toEqual([])
  })
})
