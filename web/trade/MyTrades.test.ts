import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import AUTH_ME from '../../tests/wire/auth_me.json'
import MY_RIVENS from '../../tests/wire/riven_my_listings.json'
import PROFILE from '../../tests/wire/trade_profile.json'
import { useAuthStore } from '../account/auth'
import { loadRivenWeapons } from '../riven/riven_weapons'
import { fakeService, reply, type FakeService, type ServiceAnswer } from '../shell/bridge/fake_service'
import { resetToast, useToastState } from '../shell/kit/toast'
import MyTrades from './MyTrades.vue'
import type { RivenFlake, RivenMine } from './riven_estimate'
import { testListing } from './riven_test_listing'
import { testCatalog, testOrder } from './trade_test_catalog'
import type { TradeDeal, TradeMine, TraderProfileInfo } from './trade_types'

const ME = { id: '1', name: 'alice', title: null, presence: 'online', badge: 'good' }
const deal = (fields: Partial<TradeDeal>): TradeDeal => ({
  slug: 'ember',
  direction: 'sell',
  qty: 1,
  rank: null,
  unitEq: 20,
  platEq: 20,
  mixed: false,
  pkgItems: [],
  at: '2026-12-18T02:00:00.000Z',
  matchedAt: '2026-12-18T01:00:00.000Z',
  role: 'sold',
  counterparty: 'bea',
  ...fields,
})
const rivenFlake = (fields: Partial<RivenFlake> = {}): RivenFlake => ({
  id: 'rf-1',
  listingId: testListing().id,
  weaponSlug: 'acceltra',
  weaponFamily: 'Acceltra',
  traits: testListing().traits,
  price: 150,
  flakedBy: 'seller',
  seller: { id: '7', name: '卖家甲' },
  taker: { id: '1', name: 'alice' },
  matchedAt: '2026-12-18T01:00:00.000Z',
  at: '2026-12-18T02:15:00.000Z',
  ...fields,
})
const MINE: TradeMine = {
  orders: [
    testOrder({ id: 's1', owner: ME, viewerRole: 'owner', visible: false }),
    testOrder({ id: 's2', owner: ME, viewerRole: 'owner', visible: false }),
    testOrder({ id: 'b1', direction: 'buy', owner: ME, viewerRole: 'owner', visible: true }),
    testOrder({ id: 'b2', direction: 'buy', owner: ME, viewerRole: 'owner', visible: false }),
  ],
  deals: [deal({ counterparty: 'bea/x y', at: '2026-12-18T01:00:00.000Z' }), deal({ counterparty: '***', at: '2026-12-18T03:00:00.000Z' })],
  flakes: [],
}
const RIVENS: RivenMine = {
  items: [testListing(), testListing({ id: 'c1', status: 'matched' }), testListing({ id: 'd1', status: 'done' })],
  deals: [
    {
      weaponSlug: 'acceltra',
      weaponFamily: 'Acceltra',
      price: 150,
      at: '2026-12-18T02:00:00.000Z',
      role: 'bought',
      counterparty: '卖家甲',
    },
  ],
  flakes: [rivenFlake()],
}

let service: FakeService
let view: VueWrapper

async function openShelves(props: Record<string, unknown> = {}, routes: Record<string, ServiceAnswer> = {}) {
  service = fakeService({
    'GET /api/trade/mine': reply(MINE),
    'GET /api/riven/my-listings': reply(RIVENS),
    'PUT /api/trade/orders/b1': reply(MINE.orders[2]),
    ...routes,
  })
  vi.stubGlobal('fetch', service.fetch)
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: { template: '<i />' } }] })
  view = mount(MyTrades, { props: { catalog: testCatalog(), ...props }, global: { plugins: [router] }, attachTo: document.body })
  await flushPromises()
}
const tab = (key: string) => view.find(`[data-shelf=${key}]`)
const button = (within: VueWrapper | ReturnType<VueWrapper['find']>, text: string) =>
  within.findAll('button').find((b) => b.text().includes(text))!

// The riven cards read the weapon list; it is loaded once for the whole file.
beforeAll(() => loadRivenWeapons(), 60_000)

beforeEach(() => {
  setActivePinia(createPinia())
  useAuthStore().user = { ...AUTH_ME.user }
  resetToast()
})
afterEach(() => {
  view?.unmount()
  document.body.innerHTML = ''
  vi.unstubAllGlobals()
})

describe('my trades', () => {
  it('counts each shelf, riven listings and claims included', async () => {
    await openShelves()
    expect(['orders', 'claims', 'deals', 'rivens', 'flakes'].map((key) => tab(key).text())).toEqual([
      '买卖挂单 4',
      '认领中事务 1',
      '成交记录 3',
      '紫卡事务 2',
      '失约记录 0',
    ])
  })

  it('keeps a failed riven request to a count of 0 and no riven claims', async () => {
    await openShelves({}, { 'GET /api/riven/my-listings': reply({ error: '服务暂不可用' }, 503) })
    expect(tab('rivens').text()).toBe('紫卡事务 0')
    expect(tab('claims').text()).toBe('认领中事务 0')
    expect(tab('orders').text()).toBe('买卖挂单 4')
  })

  it('sends nothing and says nothing when hiding a column already all hidden', async () => {
    await openShelves()
    await button(view.find('[data-column=sell]'), '全部隐藏').trigger('click')
    await flushPromises()
    expect(service.calls.filter((call) => call.method === 'PUT')).toEqual([])
    expect(useToastState().visible).toBe(false)
    expect(view.emitted('changed')).toBeUndefined()
  })

  it('hides only the visible orders of a column, then reloads and reports the change', async () => {
    await openShelves()
    const loads = service.callsTo('GET', '/api/trade/mine').length
    await button(view.find('[data-column=buy]'), '全部隐藏').trigger('click')
    await flushPromises()
    expect(service.calls.filter((call) => call.method === 'PUT').map((call) => [call.path, call.body])).toEqual([
      ['/api/trade/orders/b1', { visible: false }],
    ])
    expect(useToastState().text).toBe('已全部隐藏')
    expect(service.callsTo('GET', '/api/trade/mine')).toHaveLength(loads + 1)
    expect(view.emitted('changed')).toHaveLength(1)
  })

  it('lists item and riven deals newest first, linking counterparties by encoded name', async () => {
    await openShelves()
    await tab('deals').trigger('click')
    const rows = view.findAll('tbody tr')
    expect(rows.map((row) => row.find('td').text())).toEqual(['我卖出', '我买入', '我卖出'])
    expect(rows[0].text()).toContain('***')
    expect(rows[0].find('a[href^="/user/"]').exists()).toBe(false)
    expect(rows[1].text()).toContain('紫卡')
    expect(rows[1].text()).toContain('RIVEN')
    expect(rows[2].find('a[href^="/user/"]').attributes('href')).toBe('/user/bea%2Fx%20y')
  })

  it('reports the seller who withdrew a claimed riven with the riven context', async () => {
    await openShelves()
    await tab('rivens').trigger('click')
    await view.find('[data-sub=flakes]').trigger('click')
    const row = view.find('[data-riven-flake]')
    expect(row.text()).toContain('卖家撤单')
    expect(row.text()).toContain('紫卡 迅发电浆炮')
    expect(row.find('[title^="认领 "]').attributes('title')).toMatch(/^认领 \S.* → 解除 \S.*$/)
    await button(row, '举报').trigger('click')
    expect(view.emitted('report')).toEqual([
      [{ id: testListing().id, slug: 'acceltra', qty: 1, owner: { id: '7', name: '卖家甲' }, context: '紫卡认领失约·卖家撤单' }],
    ])
  })

  it('shows a profile read from the profile alone, without the bulk buttons', async () => {
    const profile = {
      ...PROFILE,
      orders: PROFILE.orders.map((order) => ({ ...order, owner: { ...order.owner, id: '9' } })),
    } as TraderProfileInfo
    await openShelves({ profile, ownerId: '9' })
    expect(service.calls).toEqual([])
    expect(view.find('[data-column=sell]').text()).toContain('1条在挂')
    expect(view.text()).not.toContain('全部隐藏')
    expect(view.text()).not.toContain('公开主页')
  })

  it('asks a guest to sign in', async () => {
    useAuthStore().user = null
    await openShelves()
    expect(view.text()).toBe('登录后查看你的个人挂单货架、认领中事务与历史成交记录')
    expect(service.calls).toEqual([])
  })

  it('shows the riven claims as cards under the order claims', async () => {
    await openShelves()
    await tab('claims').trigger('click')
    expect(view.text()).toContain('紫卡认领 1')
    expect(view.findAll('[data-listing]').map((card) => card.attributes('data-listing'))).toEqual(['c1'])
  })

  it('mounts the own riven board in the listings sub-tab, without finished listings', async () => {
    await openShelves()
    await tab('rivens').trigger('click')
    await flushPromises()
    expect(view.findAll('[data-listing]').map((card) => card.attributes('data-listing'))).toEqual([testListing().id, 'c1'])
    expect(view.text()).toContain('我的挂单 · 点开管理')
  })

  it('reads the service answer of my riven listings: a done listing out of the count, the claimer who released reported', async () => {
    useAuthStore().user = { ...AUTH_ME.user, id: '1' }
    await openShelves({}, { 'GET /api/riven/my-listings': reply(MY_RIVENS) })
    expect(tab('rivens').text()).toBe('紫卡事务 0')
    expect(tab('deals').text()).toBe(`成交记录 ${MINE.deals.length + MY_RIVENS.deals.length}`)
    await tab('rivens').trigger('click')
    await view.find('[data-sub=flakes]').trigger('click')
    const row = view.find('[data-riven-flake]')
    expect(row.text()).toContain('认领解除')
    await button(row, '举报').trigger('click')
    expect(view.emitted('report')).toEqual([
      [
        {
          id: MY_RIVENS.flakes[0].listingId,
          slug: 'acceltra_prime',
          qty: 1,
          owner: { id: '2', name: 'bea' },
          context: '紫卡认领失约·买家解除',
        },
      ],
    ])
  })
})
