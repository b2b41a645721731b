import { describe, expect, it } from 'vitest'
import { claimDurationText, claimOrders, shelfColumn, shelfOrders, visibilityChanges } from './my_trades_rules'
import { testOrder } from './trade_test_catalog'

const CLAIMED = '2026-12-18T01:00:00.000Z'
const after = (minutes: number) => new Date(Date.parse(CLAIMED) + minutes * 60000 + 30000).toISOString()

describe('claim duration', () => {
  it.each([
    [0, '0 分钟'],
    [59, '59 分钟'],
    [60, '1 小时 0 分'],
    [75, '1 小时 15 分'],
    [1439, '23 小时 59 分'],
    [1440, '1 天 0 小时'],
    [1440 * 2 + 185, '2 天 3 小时'],
    [-30, '0 分钟'],
  ])('%i minutes read %s', (minutes, text) => {
    expect(claimDurationText(CLAIMED, after(minutes))).toBe(text)
  })

  it.each([null, undefined, ''])('is a dash without a claim time (%j)', (claimed) => {
    expect(claimDurationText(claimed, after(10))).toBe('—')
  })
})

describe('shelf orders', () => {
  const orders = [
    testOrder({ id: 'a', visible: false }),
    testOrder({ id: 'b' }),
    testOrder({ id: 'c', status: 'done' }),
    testOrder({ id: 'd', status: 'matched', direction: 'buy' }),
    testOrder({ id: 'e', owner: { id: '2', name: '别人', title: null, presence: 'online', badge: 'good' }, viewerRole: 'taker' }),
  ]

  it.each([
    ['the own shelf', '1', ['a', 'b', 'd']],
    ['a profile', null, ['a', 'b', 'd', 'e']],
  ])('on %s keeps the standing orders', (_, owner, ids) => {
    expect(shelfOrders(orders, owner).map((order) => order.id)).toEqual(ids)
  })

  it('puts visible orders before hidden ones in a column and counts both', () => {
    const column = shelfColumn(shelfOrders(orders, '1'), 'sell')
    expect(column.orders.map((order) => order.id)).toEqual(['b', 'a'])
    expect([column.visible, column.hidden]).toEqual([1, 1])
  })

  it('finds claims made by the viewer or standing on the viewer orders', () => {
    const claimed = testOrder({ id: 'f', claims: [{ id: 'k', takerName: '乙', qty: 1, matchedUntil: CLAIMED, opt: null }] })
    expect(claimOrders([...orders, claimed]).map((order) => order.id)).toEqual(['e', 'f'])
  })

  it.each([
    ['hiding a column already all hidden', [false, false], false, []],
    ['hiding a mixed column', [true, false, true], false, [0, 2]],
    ['showing a mixed column', [true, false, true], true, [1]],
  ])('%s changes only the orders that differ', (_, flags, visible, changed) => {
    const column = flags.map((shown, index) => testOrder({ id: String(index), visible: shown }))
    expect(visibilityChanges(column, visible).map((order) => Number(order.id))).toEqual(changed)
  })
})
