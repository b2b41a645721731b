import { flushPromises, mount } from '@vue/test-utils'
import { afterEach, describe, expect, it, vi } from 'vitest'
import HISTORY from '../../../tests/wire/team_history.json'
import STOCK from '../../../tests/wire/team_stock.json'
import { reply, type ServiceAnswer } from '../../shell/bridge/fake_service'
import { PAGE_API_GLOBAL } from '../../shell/bridge/page_api'
import { loadRoomPage, roomOf } from '../room_test_support'
import type { DropSelection, RoomHistory, RoomRound, RoundDrop } from './record_types'
// Loaded once before any case, so that no case's time goes on its first transform.
import './RoomHistoryPanel.vue'
import '../../shell/kit/WfConfirm.vue'

const ROOM = '/api/team/rooms/ABC123'
const SENT_DROP = HISTORY.rounds[0].drops[0] as RoundDrop

const drop = (slot: number, item: string): RoundDrop => ({
  ...SENT_DROP,
  slot,
  userId: String(slot + 1),
  name: `队员${slot + 1}`,
  drop: item,
})
const round = (roundNumber: number, drops: RoundDrop[] = [drop(0, 'Forma 蓝图')]): RoomRound => ({
  roundNumber,
  finishedAt: HISTORY.rounds[0].finishedAt,
  drops,
})
const rounds = (n: number) => Array.from({ length: n }, (_, i) => round(n - i))
const historyOf = (list: RoomRound[], selections: DropSelection[] = []): RoomHistory => ({ ...HISTORY, rounds: list, selections })

async function openPanel(history: RoomHistory, answers: Record<string, ServiceAnswer> = {}) {
  const page = await loadRoomPage({
    [`GET ${ROOM}/history`]: reply(history),
    [`GET ${ROOM}/selections`]: reply({ selections: history.selections ?? [] }),
    ...answers,
  })
  page.store.room = roomOf({ roundState: 'completed', roundNumber: history.rounds.length })
  const { createRoomPage, ROOM_PAGE } = await import('../room_page')
  const { default: RoomHistoryPanel } = await import('./RoomHistoryPanel.vue')
  const { default: WfConfirm } = await import('../../shell/kit/WfConfirm.vue')
  const confirmState = (await import('../../shell/kit/confirm')).useConfirmState()
  const view = mount(
    { components: { RoomHistoryPanel, WfConfirm }, template: '<RoomHistoryPanel /><WfConfirm />' },
    { global: { provide: { [ROOM_PAGE]: createRoomPage(page.store) } }, attachTo: document.body },
  )
  await flushPromises()
  const button = (text: string) => view.findAll('button').find((b) => b.text() === text)!
  return {
    ...page,
    view,
    confirmState,
    button,
    cards: () => view.findAll('[data-test=history-round]').map((card) => card.get('b').text()),
    seats: () => view.findAll('.record-seat').map((seat) => seat.text()),
    picks: () => view.findAll('[data-test=history-pick]').map((badge) => badge.text()),
  }
}

afterEach(() => {
  document.body.innerHTML = ''
  vi.unstubAllGlobals()
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
})

describe('the room record panel', () => {
  it('pages 17 rounds by 16 and returns to page 1 when the history shrinks', async () => {
    const panel = await openPanel(historyOf(rounds(17)))
    expect(panel.cards()).toHaveLength(16)
    expect(panel.view.text()).toContain('第 1 / 2 页')
    expect(panel.button('上一页').attributes('disabled')).toBeDefined()
    await panel.button('下一页').trigger('click')
    expect(panel.cards()).toEqual(['第 1 轮'])
    expect(panel.button('下一页').attributes('disabled')).toBeDefined()

    panel.service.routes[`GET ${ROOM}/history`] = reply(historyOf(rounds(3)))
    panel.store.room = roomOf({ roundState: 'completed', roundNumber: 3 })
    await flushPromises()
    expect(panel.cards()).toEqual(['第 3 轮', '第 2 轮', '第 1 轮'])
    expect(panel.view.text()).not.toContain('下一页')
  })

  it('shows the totals and the first round, and the empty text before any round', async () => {
    const panel = await openPanel(historyOf([round(2, [drop(2, 'A'), drop(0, 'B')]), round(1)]))
    expect(panel.view.get('[data-test=history-totals]').text()).toBe('金 1 · 银 0 · 铜 1')
    expect(panel.view.text()).toContain('第 2 轮 · ')
    expect(panel.seats().map((seat) => seat.slice(0, 2))).toEqual(['01', '02', '03', '04'])
    expect(panel.seats()[0]).toContain('队员1')
    expect(panel.seats()[1]).toContain('空位')
    expect(panel.seats()[2]).toContain('队员3')

    const empty = await openPanel(historyOf([]))
    expect(empty.view.text()).toContain('本轮结算后，这里会记录每轮出货')
  })

  it('keeps "--" and its rounds when the history cannot be read', async () => {
    const panel = await openPanel(historyOf([]), { [`GET ${ROOM}/history`]: reply({ error: '服务出错' }, 500) })
    expect(panel.view.get('[data-test=history-totals]').text()).toBe('--')
  })

  it('tells apart two members who took the same item', async () => {
    const panel = await openPanel(historyOf([round(1, [drop(0, 'Forma 蓝图'), drop(1, 'Forma 蓝图')])]), {
      [`POST ${ROOM}/selections`]: reply({ selections: [{ roundNumber: 1, itemName: 'Forma 蓝图', slot: 1, stocked: false }] }),
    })
    expect(panel.picks()).toEqual(['未选', '未选'])
    await panel.view.findAll('[data-test=history-seat]')[1].trigger('keydown', { key: ' ' })
    await flushPromises()
    expect(panel.requests('POST', `${ROOM}/selections`)[0].body).toEqual({ roundNumber: 1, itemName: 'Forma 蓝图', slot: 1 })
    expect(panel.picks()).toEqual(['未选', '已选'])
    expect(panel.view.text()).toContain('我选中 1 · 可入库 1 · 已入库 0')
    expect(panel.button('入库我选中的（1）').attributes('disabled')).toBeUndefined()
  })

  it('asks before stocking fewer picks than the round has drops, then reloads the picks', async () => {
    const four = [drop(0, 'A'), drop(1, 'B'), drop(2, 'C'), drop(3, 'D')]
    const picked = [{ roundNumber: 1, itemName: 'B', slot: 1, stocked: false }]
    const panel = await openPanel(historyOf([round(1, four)], picked), { [`POST ${ROOM}/stock-mine`]: reply(STOCK) })
    panel.service.routes[`GET ${ROOM}/selections`] = reply({ selections: [{ ...picked[0], stocked: true }] })
    await panel.button('入库我选中的（1）').trigger('click')
    await flushPromises()
    expect(panel.confirmState.title).toBe('还没选完，确定入库？')
    expect(panel.confirmState.html).toContain(
      '共 <b style="color: var(--orange-ink)">4</b> 件出货，只选了 <b style="color: var(--holo-ink)">1</b> 件',
    )
    expect(panel.confirmState.okText).toBe('入库已选')
    // The dialog sits outside the panel.
    ;[...document.querySelectorAll('button')].find((b) => b.textContent?.trim() === '入库已选')!.click()
    await flushPromises()
    expect(panel.toasts.text).toBe('已入库 1 件（按选中快照），已记入个人仓库')
    expect(panel.button('已入库').attributes('disabled')).toBeDefined()
    expect(panel.picks()[1]).toBe('已入库')
  })

  it('stocks at once when the selected round has no drops', async () => {
    const picked = [{ roundNumber: 1, itemName: 'A', slot: 0, stocked: false }]
    const panel = await openPanel(historyOf([round(2, [drop(0, '')]), round(1, [drop(0, 'A')])], picked), {
      [`POST ${ROOM}/stock-mine`]: reply(STOCK),
    })
    await panel.button('入库我选中的（1）').trigger('click')
    await flushPromises()
    expect(panel.confirmState.open).toBe(false)
    expect(panel.requests('POST', `${ROOM}/stock-mine`)).toHaveLength(1)
  })

  it('toasts a refused pick', async () => {
    const panel = await openPanel(historyOf([round(1)]), {
      [`POST ${ROOM}/selections`]: reply({ code: 'ROOM_ROUND_LOCKED', error: '本轮已入库，不能再改选' }, 409),
    })
    await panel.view.get('[data-test=history-seat]').trigger('click')
    await flushPromises()
    expect(panel.toasts.text).toBe('本轮已入库，不能再改选')
    expect(panel.store.room).not.toBeNull()
  })
})
