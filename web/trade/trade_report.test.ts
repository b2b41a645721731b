import { describe, expect, it } from 'vitest'
import { detailError } from '../team/room_report'
import { testOrder } from './trade_test_catalog'
import {
  flakeReportTarget,
  MAX_REPORT_DETAIL,
  orderReportTarget,
  reportDetail,
  reportTextRoom,
  rivenFlakeReportTarget,
  type RivenFlakeFacts,
} from './trade_report'
import type { TradeFlake } from './trade_types'

const flake = (direction: 'sell' | 'buy'): TradeFlake => ({
  id: 'f1',
  orderId: 'o9',
  slug: 'blind_rage',
  qty: 2,
  direction,
  opt: null,
  taker: { id: '5', name: '买家乙' },
  matchedAt: '2026-12-18T01:00:00.000Z',
  at: '2026-12-18T02:15:00.000Z',
})
const rivenFlake = (fields: Partial<RivenFlakeFacts> = {}): RivenFlakeFacts => ({
  id: 'rf1',
  listingId: 'l-1',
  weaponSlug: 'braton',
  flakedBy: 'taker',
  seller: { id: '1', name: '卖家甲' },
  taker: { id: '5', name: '买家乙' },
  ...fields,
})
const length = (text: string) => Array.from(text).length

describe('report text', () => {
  it.each([
    ['ab', '举报说明至少写 3 个字'],
    ['  ab  ', '举报说明至少写 3 个字'],
    ['骗子啊', ''],
    ['abc', ''],
  ])('%j gives %j', (text, error) => {
    expect(detailError(text)).toBe(error)
  })

  it('sends the order context, the slug and the quantity before the trimmed text', () => {
    expect(reportDetail(orderReportTarget(testOrder()), '  收钱不给货  ')).toBe('【集市挂单 7】blind_rage ×5 · 收钱不给货')
  })

  it('cuts a long text so that the whole detail fits the limit, counting characters not code units', () => {
    const target = orderReportTarget(testOrder())
    const detail = reportDetail(target, '骗'.repeat(499) + '😀'.repeat(10))
    expect(length(detail)).toBe(MAX_REPORT_DETAIL)
    expect(detail.startsWith('【集市挂单 7】blind_rage ×5 · 骗')).toBe(true)
    expect(reportTextRoom(target)).toBe(MAX_REPORT_DETAIL - length('【集市挂单 7】blind_rage ×5 · '))
  })

  it('leaves a text that fits as it is', () => {
    const target = orderReportTarget(testOrder())
    const text = 'x'.repeat(reportTextRoom(target))
    expect(reportDetail(target, text).endsWith(` · ${text}`)).toBe(true)
  })
})

describe('report targets', () => {
  it.each([
    ['sell', '认领失约·卖单'],
    ['buy', '认领失约·买单'],
  ] as const)('an order flake on a %s order reports its claimer with %s', (direction, context) => {
    expect(flakeReportTarget(flake(direction))).toEqual({
      id: 'o9',
      slug: 'blind_rage',
      qty: 2,
      owner: { id: '5', name: '买家乙' },
      context,
    })
  })

  it.each([
    [
      'the seller withdrew',
      rivenFlake({ flakedBy: 'seller' }),
      { id: 'l-1', slug: 'braton', owner: { id: '1', name: '卖家甲' }, context: '紫卡认领失约·卖家撤单' },
    ],
    [
      'the claimer released',
      rivenFlake(),
      { id: 'l-1', slug: 'braton', owner: { id: '5', name: '买家乙' }, context: '紫卡认领失约·买家解除' },
    ],
    [
      'no listing id nor weapon slug',
      rivenFlake({ listingId: null, weaponSlug: '' }),
      { id: 'rf1', slug: 'riven', owner: { id: '5', name: '买家乙' }, context: '紫卡认领失约·买家解除' },
    ],
  ])('a riven flake where %s', (_, given, expected) => {
    expect(rivenFlakeReportTarget(given)).toEqual({ ...expected, qty: 1 })
  })

  it('writes the riven flake detail with its context', () => {
    expect(reportDetail(rivenFlakeReportTarget(rivenFlake({ flakedBy: 'seller' })), '卖家撤单三次')).toBe(
      '【紫卡认领失约·卖家撤单】braton ×1 · 卖家撤单三次',
    )
  })
})
