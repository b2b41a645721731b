import { mount } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import FlakeDetailDialog from './FlakeDetailDialog.vue'
import type { TradeFlake } from './trade_types'

const flake = (fields: Partial<TradeFlake> = {}): TradeFlake => ({
  id: 'a1b2c3d4e5f6',
  orderId: '99887766554433',
  slug: 'blind_rage',
  qty: 2,
  direction: 'sell',
  opt: null,
  taker: { id: '5', name: '买家乙' },
  matchedAt: '2026-12-18T01:00:00.000Z',
  at: '2026-12-18T02:15:00.000Z',
  ...fields,
})
const fact = (term: string) => {
  const terms = [...document.querySelectorAll('dt')]
  return terms.find((dt) => dt.textContent === term)?.nextElementSibling?.textContent
}

afterEach(() => {
  document.body.innerHTML = ''
})

describe('flake detail', () => {
  it('reads the claim, its release after 75 minutes and both numbers', () => {
    mount(FlakeDetailDialog, { props: { flake: flake(), canReport: true }, attachTo: document.body })
    expect(fact('认领人')).toBe('买家乙')
    expect(fact('持续时长')).toBe('1 小时 15 分')
    expect(fact('认领单号')).toBe('#a1b2c3d4')
    expect(fact('挂单号')).toBe('#99887766')
    expect(document.body.textContent).toContain('举报失约')
  })

  it.each([
    ['sell', null, '我的卖单'],
    ['buy', null, '我的买单'],
    ['sell', 'base', '我的卖单 · 纯白金方案'],
    ['sell', 'mixed', '我的卖单 · 抵价方案'],
  ] as const)('a %s order claimed with option %s reads %s', (direction, opt, text) => {
    mount(FlakeDetailDialog, { props: { flake: flake({ direction, opt }), canReport: false }, attachTo: document.body })
    expect(fact('挂单方向')).toBe(text)
    expect(document.body.textContent).not.toContain('举报失约')
  })

  it('has no duration without a claim time', () => {
    mount(FlakeDetailDialog, { props: { flake: flake({ matchedAt: '' }), canReport: false }, attachTo: document.body })
    expect(fact('持续时长')).toBe('—')
  })
})
