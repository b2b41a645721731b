import { flushPromises } from '@vue/test-utils'
import { describe, expect, it, vi } from 'vitest'
import QUOTES from '../../tests/wire/market_quotes.json'
import { reply } from '../shell/bridge/fake_service'
import { member, openRoomPage, stateOf, useRoomPageCases } from './room_test_support'
import type { Room, RoomMember } from './room_types'
// Loaded once before any case, so that no case's time goes on its first transform.
import './TeamRoom.vue'

const ROOM = '/api/team/rooms/ABC123'
// 中纪 B1's three dearest rewards have quotes in the fixture: 50p, 25p and 21.67p.
const B1 = '中纪 B1'

async function openPool(room: Partial<Room>, members: RoomMember[]) {
  const page = await openRoomPage('/team/ABC123', {
    [`GET ${ROOM}`]: reply(stateOf(room, members)),
    'GET /api/market/quotes': reply(QUOTES),
  })
  await vi.waitFor(() => expect(page.requests('GET', '/api/market/quotes')).toHaveLength(1))
  await flushPromises()
  const text = (test: string) => page.view.findAll(`[data-test=${test}]`).map((node) => node.text())
  return { ...page, text }
}

useRoomPageCases()

describe('the room reward pool', () => {
  it('shows every reward of the members relics with the party chance, and waits for the drops', async () => {
    const pool = await openPool({}, [member('1', { name: '甲', relic: B1 }), member('2', { name: '乙', relic: B1, refinement: '光辉' })])
    expect(pool.text('pool-name').slice(0, 3)).toEqual(['Banshee Prime 机体', '守望者 Prime 枪托', '伯斯顿 Prime 枪管'])
    expect(pool.text('pool-name')).toHaveLength(6)
    // 1 - (1 - 0.02)(1 - 0.1)
    expect(pool.text('pool-chance')[0]).toBe('11.8%')
    expect(pool.text('pool-price').slice(0, 3)).toEqual(['50p', '25p', '21.67p'])
    expect(
      pool.view
        .findAll('[data-test=pool-row]')[0]
        .findAll('[data-test=pool-source]')
        .map((s) => s.text()),
    ).toEqual(['甲 · 中纪 B1 · 完整2.00% / 枚', '乙 · 中纪 B1 · 光辉10.0% / 枚'])
    expect([...pool.text('pool-joined'), ...pool.text('pool-top-price'), ...pool.text('pool-count'), ...pool.text('pool-pick')]).toEqual([
      '2 / 4',
      '50p',
      '6 项',
      '等待实际出货',
    ])
    expect(pool.text('pool-status')).toEqual(['理论奖励池 · 已录入出货 0/2 · 数据库缓存'])
    expect(pool.view.find('[data-test=pool-flag]').exists()).toBe(false)
  })

  it('orders by ducats in the ducats mode', async () => {
    const pool = await openPool({ recommendMode: 'ducats' }, [member('1', { relic: B1 })])
    expect(
      pool
        .text('pool-ducats')
        .slice(0, 3)
        .map((text) => text.split(' ')[0]),
    ).toEqual(['100', '65', '45'])
  })

  it('once everyone reported: only the drops taken, "已出货", and the first one recommended with its mode value', async () => {
    const members = [
      member('1', { relic: B1, dropName: '守望者 Prime 枪托' }),
      member('2', { relic: B1, dropName: 'Banshee Prime Chassis Blueprint' }),
    ]
    const pool = await openPool({ roundState: 'completed', roundNumber: 1 }, members)
    expect(pool.text('pool-name')).toEqual(['Banshee Prime 机体', '守望者 Prime 枪托'])
    expect(pool.text('pool-chance')).toEqual(['已出货', '已出货'])
    expect(pool.view.findAll('[data-test=pool-source]').map((s) => s.text())).toEqual([
      'u2 · 中纪 B1 · 完整实际出货',
      'u1 · 中纪 B1 · 完整实际出货',
    ])
    expect(pool.view.get('[data-test=pool-flag]').attributes('title')).toBe('白金价值：50p')
    expect(pool.view.findAll('[data-test=pool-row]').map((row) => row.attributes('data-recommended'))).toEqual(['true', undefined])
    expect(pool.text('pool-status')).toEqual(['最终推荐 · 实际出货 2/2 · 数据库缓存'])
    expect(pool.text('pool-pick')).toEqual(['Banshee Prime 机体'])
  })

  it('asks for quotes again only when the set of relics changes', async () => {
    const pool = await openPool({}, [member('1', { relic: B1 }), member('2', { relic: '' })])
    pool.stream().frame('state', stateOf({}, [member('1', { relic: B1, refinement: '光辉' }), member('2', { relic: '' })]))
    await flushPromises()
    expect(pool.requests('GET', '/api/market/quotes')).toHaveLength(1)
    pool.stream().frame('state', stateOf({}, [member('1', { relic: B1 }), member('2', { relic: '古纪 A1' })]))
    await vi.waitFor(() => expect(pool.requests('GET', '/api/market/quotes')).toHaveLength(2))
  })

  it('a room without relics shows the empty pool; a custom room shows none', async () => {
    const empty = await openRoomPage('/team/ABC123', { [`GET ${ROOM}`]: reply(stateOf({}, [member('1')])) })
    expect(empty.view.get('[data-test=room-pool]').text()).toContain('加入核桃后，这里会汇总队伍奖励')
    expect(empty.view.get('[data-test=pool-status]').text()).toBe('等待加入核桃')
    expect(empty.requests('GET', '/api/market/quotes')).toHaveLength(0)
    const custom = await openRoomPage('/team/ABC123', { [`GET ${ROOM}`]: reply(stateOf({ kind: 'custom', era: '钢铁' }, [member('1')])) })
    expect(custom.view.find('[data-test=room-pool]').exists()).toBe(false)
  })

  it('copies a reward name with a click', async () => {
    const pool = await openPool({}, [member('1', { relic: B1 })])
    await pool.view.get('[data-test=pool-name]').trigger('click')
    await flushPromises()
    expect(pool.toasts.text).toBe('已复制：Banshee Prime 机体')
  })
})
