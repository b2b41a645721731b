import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import AUTH_ME from '../../../tests/wire/auth_me.json'
import DETAIL from '../../../tests/wire/record_detail.json'
import ROUNDS from '../../../tests/wire/record_rounds.json'
import LOCKED from '../../../tests/wire/team_round_locked.json'
import { useAuthStore } from '../../account/auth'
import { fakeService, reply, type ServiceAnswer } from '../../shell/bridge/fake_service'
import { resetConfirm, settleConfirm, useConfirmState } from '../../shell/kit/confirm'
import { resetToast, useToastState } from '../../shell/kit/toast'
import type { DropSelection, RecordRoom, RoomHistory, RoundDrop } from './record_types'
import RecordPage from './RecordPage.vue'

const ME = String(AUTH_ME.user.id)
const ROOM = ROUNDS.rooms[0] as RecordRoom
const HISTORY = `/api/team/history/${ROOM.id}`

const roomOf = (fields: Partial<RecordRoom>): RecordRoom => ({ ...ROOM, ...fields })
const drop = (slot: number, item: string, userId = `u${slot}`): RoundDrop => ({
  slot,
  userId,
  name: `队员${slot}`,
  relic: '古纪 A1',
  refinement: '完整',
  drop: item,
  tier: '普通',
})
const pick = (roundNumber: number, itemName: string, slot: number, stocked = false): DropSelection => ({
  roundNumber,
  itemName,
  slot,
  stocked,
})

function detailOf(selections: DropSelection[], id: string = String(ROOM.id)): RoomHistory {
  return {
    ...(DETAIL as RoomHistory),
    roomId: id,
    rounds: [
      {
        roundNumber: 1,
        finishedAt: DETAIL.rounds[0].finishedAt,
        drops: [drop(0, 'Forma 蓝图', ME), drop(1, '布莱顿 Prime 枪管'), drop(2, '瓦斯托 Prime 枪机')],
      },
    ],
    selections,
  }
}

async function openPage(answers: Record<string, ServiceAnswer>) {
  const service = fakeService(answers)
  vi.stubGlobal('fetch', service.fetch)
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: { template: '<p />' } }] })
  const view = mount(RecordPage, {
    global: { plugins: [router], stubs: { PageShell: { template: '<div><slot /></div>' } } },
    attachTo: document.body,
  })
  await flushPromises()
  const rows = () => view.findAll('[data-test=record-drop]')
  return {
    service,
    view,
    rows,
    actions: () => rows().map((row) => row.get('[data-test=drop-action]').text()),
    text: () => view.text(),
    toast: useToastState(),
  }
}

enableAutoUnmount(afterEach)

beforeEach(() => {
  setActivePinia(createPinia())
  useAuthStore().user = { ...AUTH_ME.user }
})

afterEach(() => {
  resetToast()
  resetConfirm()
  document.body.innerHTML = ''
  vi.unstubAllGlobals()
})

describe('the run record page', () => {
  it('shows the tiles, the rarity spectrum and the top relics of the record', async () => {
    const stats = { rooms: 2, rounds: 8, drops: 7, gold: 3, silver: 2, bronze: 2, radiant: 1 }
    const page = await openPage({ 'GET /api/user/rounds': reply({ ...ROUNDS, stats }) })
    expect(page.view.get('[data-test=kpi-rate]').text()).toContain('43%')
    expect(page.view.get('[data-test=rarity-gold]').text()).toBe('稀有 (GOLD)3 件37.5%')
    expect(page.view.get('[data-test=record-relics]').text()).toContain('TOP 1')
    expect(page.text()).toContain('前往组队大厅')
  })

  it.each([
    { case: 'a user without rooms', answer: reply({ ...ROUNDS, stats: { ...ROUNDS.stats, rooms: 0 } }) },
    { case: 'a record that cannot be read', answer: reply({ error: '服务出错' }, 500) },
  ])('shows the empty state to $case', async ({ answer }) => {
    const page = await openPage({ 'GET /api/user/rounds': answer })
    expect(page.view.find('[data-test=record-empty]').exists()).toBe(true)
    expect(page.view.find('[data-test=record-kpis]').exists()).toBe(false)
    expect(page.view.find('[aria-label=正在读取作战战绩]').exists()).toBe(false)
  })

  it('pages the rooms ten at a time', async () => {
    const rooms = Array.from({ length: 21 }, (_, i) => roomOf({ id: String(i + 1), name: `车${i + 1}`, pending: 0 }))
    const page = await openPage({ 'GET /api/user/rounds': reply({ ...ROUNDS, rooms }) })
    expect(page.view.findAll('[data-test=record-room]')).toHaveLength(10)
    expect(page.text()).toContain('1 / 3 · 共 21 场')
    const next = page.view.findAll('button').find((b) => b.text() === '下一页')!
    await next.trigger('click')
    await next.trigger('click')
    expect(page.view.findAll('[data-test=record-room]').map((r) => r.get('.record-room__name').text())).toEqual(['车21'])
  })

  it('opens a room by its encoded id and locks a round with a stocked pick', async () => {
    const id = 'a/b'
    const page = await openPage({
      'GET /api/user/rounds': reply({ ...ROUNDS, rooms: [roomOf({ id })] }),
      'GET /api/team/history/a%2Fb': reply(detailOf([pick(1, '布莱顿 Prime 枪管', 1, true)], id)),
    })
    await page.view.get('.record-room__row').trigger('click')
    await flushPromises()
    expect(page.actions()).toEqual(['—', '已入库', '—'])
    expect(page.rows()[0].text()).toContain('我')
    await page.rows()[0].trigger('click')
    await page.rows()[1].trigger('click')
    await flushPromises()
    expect(page.service.sent()).toEqual(['GET /api/user/rounds', 'GET /api/team/history/a%2Fb'])
  })

  it('picks a row with its seat and shows the answer; a failure toasts', async () => {
    const page = await openPage({
      'GET /api/user/rounds': reply(ROUNDS),
      [`GET ${HISTORY}`]: reply(detailOf([])),
      [`POST ${HISTORY}/selections`]: reply({ selections: [pick(1, '布莱顿 Prime 枪管', 1)] }),
    })
    await page.view.get('.record-room__row').trigger('click')
    await flushPromises()
    expect(page.text()).toContain('还有 1 轮未选')
    await page.rows()[1].trigger('click')
    await flushPromises()
    expect(page.service.callsTo('POST', `${HISTORY}/selections`)[0].body).toEqual({
      roundNumber: 1,
      itemName: '布莱顿 Prime 枪管',
      selected: true,
      slot: 1,
    })
    expect(page.actions()).toEqual(['选为入库', '已选 · 取消', '选为入库'])
    expect(page.text()).toContain('已选 1 件待入库')

    page.service.routes[`POST ${HISTORY}/selections`] = reply(LOCKED, 409)
    await page.rows()[1].trigger('click')
    await flushPromises()
    expect(page.service.callsTo('POST', `${HISTORY}/selections`)[1].body).toMatchObject({ selected: false })
    expect([page.toast.text, page.toast.kind]).toEqual([LOCKED.error, 'error'])
  })

  it('stocks ten automatic picks in one click after naming eight of them', async () => {
    const picks = Array.from({ length: 10 }, (_, i) => pick(i + 1, `物品${i + 1}`, 0))
    const page = await openPage({
      'GET /api/user/rounds': reply({ ...ROUNDS, rooms: [roomOf({ pending: 12 })] }),
      [`POST ${HISTORY}/auto-select`]: reply({ selections: [...picks, pick(11, '旧物', 0, true)] }),
      [`POST ${HISTORY}/stock-mine`]: reply({ count: 10 }),
    })
    await page.view.get('[data-test=room-stock]').trigger('click')
    await flushPromises()
    const asked = useConfirmState()
    expect(asked.title).toBe('一键入库')
    expect(asked.okText).toBe('入库 10 件')
    expect(asked.cancelText).toBe('再挑挑')
    expect(asked.html).toContain('将把 <b>10</b> 件战利品写入你的仓库：')
    expect(asked.html).toContain('R8·物品8（等 10 件）')
    expect(asked.html).not.toContain('R9·')
    expect(page.view.get('[data-test=room-stock]').text()).toBe('入库中…')
    settleConfirm(true)
    await flushPromises()
    expect([page.toast.text, page.toast.kind]).toEqual(['已成功入库 10 件战利品', 'success'])
    expect(page.view.get('[data-test=room-pending]').text()).toBe('待入库 2')
    expect(page.view.get('[data-test=room-stock]').text()).toBe('一键入库')
  })

  it('declining the one-click stocking stocks nothing', async () => {
    const page = await openPage({
      'GET /api/user/rounds': reply(ROUNDS),
      [`POST ${HISTORY}/auto-select`]: reply({ selections: [pick(1, 'Forma 蓝图', 0)] }),
    })
    await page.view.get('[data-test=room-stock]').trigger('click')
    await flushPromises()
    settleConfirm(false)
    await flushPromises()
    expect(page.service.callsTo('POST', `${HISTORY}/stock-mine`)).toHaveLength(0)
  })

  it('with nothing left to stock opens the room and says so without asking', async () => {
    const page = await openPage({
      'GET /api/user/rounds': reply(ROUNDS),
      [`POST ${HISTORY}/auto-select`]: reply({ selections: [pick(1, 'Forma 蓝图', 0, true)] }),
      [`GET ${HISTORY}`]: reply(detailOf([pick(1, 'Forma 蓝图', 0, true)])),
    })
    await page.view.get('[data-test=room-stock]').trigger('click')
    await flushPromises()
    expect(useConfirmState().open).toBe(false)
    expect([page.toast.text, page.toast.kind]).toEqual(['没有可自动入库的掉落——已在下方展开，可手动挑选', 'info'])
    expect(page.view.find('[data-test=record-detail]').exists()).toBe(true)
    expect(page.service.callsTo('POST', `${HISTORY}/stock-mine`)).toHaveLength(0)
  })

  it('a failed one-click stocking toasts and ends the busy state', async () => {
    const page = await openPage({
      'GET /api/user/rounds': reply(ROUNDS),
      [`POST ${HISTORY}/auto-select`]: reply({ error: '服务出错' }, 502),
    })
    await page.view.get('[data-test=room-stock]').trigger('click')
    await flushPromises()
    expect([page.toast.text, page.toast.kind]).toEqual(['服务出错', 'error'])
    expect(page.view.get('[data-test=room-stock]').attributes('disabled')).toBeUndefined()
  })
})
