import { flushPromises, mount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { resetToast, useToastState } from '../shell/kit/toast'
import DealDetailDialog from './DealDetailDialog.vue'
import { testCatalog } from './trade_test_catalog'
import type { TradeDeal } from './trade_types'

const DEAL: TradeDeal = {
  slug: 'blind_rage',
  direction: 'buy',
  qty: 3,
  rank: 10,
  unitEq: 12.5,
  platEq: 37.5,
  mixed: true,
  pkgItems: [
    { slug: 'ember', qty: 2, rank: null },
    { slug: 'blind_rage', qty: 1, rank: 3 },
  ],
  at: '2026-12-18T02:00:00.000Z',
  matchedAt: '2026-12-18T01:00:00.000Z',
  role: 'bought',
  counterparty: 'bea',
}
const fact = (term: string) =>
  [...document.querySelectorAll('dt')].find((dt) => dt.textContent === term)?.nextElementSibling?.textContent?.trim()
const chips = () => [...document.querySelectorAll<HTMLButtonElement>('.trade-facts__chip')]

beforeEach(() => resetToast())
afterEach(() => {
  document.body.innerHTML = ''
  vi.restoreAllMocks()
})

describe('deal detail', () => {
  it('reads the deal, its rank and its package items', () => {
    mount(DealDetailDialog, { props: { deal: DEAL, catalog: testCatalog() }, attachTo: document.body })
    expect(document.querySelector('.trade-facts__lead')?.textContent).toBe('我买入 盲怒 blind_rage')
    expect([fact('对方'), fact('成交方向'), fact('物品等级'), fact('成交数量'), fact('单价'), fact('总价')]).toEqual([
      'bea',
      '买单',
      '等级 10',
      '×3',
      '12.5p',
      '37.5p',
    ])
    expect(chips().map((chip) => chip.textContent?.replace(/\s+/g, ' ').trim())).toEqual(['Ember ×2', '盲怒 · 等级3'])
  })

  it.each([
    ['copied', () => Promise.resolve(), '已复制：Ember'],
    ['refused', () => Promise.reject(new Error('refused')), '复制失败'],
  ])('a package item click copies its name (%s)', async (_, write, toast) => {
    vi.spyOn(navigator.clipboard, 'writeText').mockImplementation(write)
    mount(DealDetailDialog, { props: { deal: DEAL, catalog: testCatalog() }, attachTo: document.body })
    chips()[0].click()
    await flushPromises()
    expect(useToastState().text).toBe(toast)
  })

  it('has no rank line for an item without ranks', () => {
    mount(DealDetailDialog, { props: { deal: { ...DEAL, slug: 'ember', pkgItems: [] }, catalog: testCatalog() }, attachTo: document.body })
    expect(fact('物品等级')).toBeUndefined()
    expect(fact('置换物品')).toBeUndefined()
  })
})
