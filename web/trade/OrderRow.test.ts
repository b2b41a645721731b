import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import OrderRow from './OrderRow.vue'
import { testCatalog, testOrder } from './trade_test_catalog'
import type { TradeOrder } from './trade_types'

const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: { template: '<i />' } }] })

function row(order: TradeOrder, props: Record<string, unknown> = {}) {
  return mount(OrderRow, { props: { order, catalog: testCatalog(), ...props }, global: { plugins: [router] } })
}
const button = (view: ReturnType<typeof row>, text: string) => view.findAll('button').find((b) => b.text().includes(text))!

beforeEach(() => {
  setActivePinia(createPinia())
  vi.useFakeTimers()
})
afterEach(() => vi.useRealTimers())

describe('order row', () => {
  it('withdraws only on a second click within 2.5 s, and a late second click arms again', async () => {
    const view = row(testOrder({ viewerRole: 'owner' }), { mine: true })
    await button(view, '撤单').trigger('click')
    expect(button(view, '再点一次确认撤单')).toBeDefined()
    expect(view.emitted('act')).toBeUndefined()
    vi.advanceTimersByTime(2600)
    await view.vm.$nextTick()
    expect(view.text()).not.toContain('再点一次确认撤单')
    await button(view, '撤单').trigger('click')
    expect(view.emitted('act')).toBeUndefined()
    vi.advanceTimersByTime(1000)
    await button(view, '再点一次确认撤单').trigger('click')
    expect(view.emitted('act')).toEqual([['cancel', expect.objectContaining({ id: '7' })]])
  })

  it.each([
    ['online', '认领', '我要这单', 1],
    ['offline', '离线', '对方离线，暂不可认领——等对方回到在线状态', 0],
  ])('takes from an %s owner: "%s"', async (presence, text, title, takes) => {
    const view = row(testOrder({ owner: { id: '1', name: '甲', title: null, presence, badge: 'good' } }))
    const take = button(view, text)
    expect(take.attributes('title')).toBe(title)
    await take.trigger('click')
    expect(view.emitted('take')?.length ?? 0).toBe(takes)
  })

  it('shows the time left on each claim and links the owner by id', () => {
    const until = new Date(Date.now() + 90 * 60 * 1000).toISOString()
    const view = row(testOrder({ viewerRole: 'taker', claims: [{ id: '3', takerName: '乙', qty: 2, matchedUntil: until, opt: null }] }))
    expect(view.find('[data-claim="3"]').text()).toContain('剩 1h30m')
    expect(view.find('[data-claim="3"]').text()).toContain('我认领')
    expect(view.find('a').attributes('href')).toBe('/user/1')
  })

  it('reads 已领完 to a stranger when every unit is claimed', () => {
    expect(row(testOrder({ status: 'matched', qty: 0 })).text()).toContain('已领完')
  })
})
