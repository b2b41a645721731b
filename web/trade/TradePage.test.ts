import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter, type Router } from 'vue-router'
import ALIASES from '../../tests/wire/aliases.json'
import CATALOG from '../../tests/wire/market_catalog.json'
import QUOTES from '../../tests/wire/market_quotes.json'
import RELICS from '../../tests/wire/relics.json'
import BOOK from '../../tests/wire/trade_book.json'
import MARKET from '../../tests/wire/trade_market.json'
import AUTH_ME from '../../tests/wire/auth_me.json'
import REPORTED from '../../tests/wire/social_report.json'
import { useAuthStore } from '../account/auth'
import { loadRivenWeapons } from '../riven/riven_weapons'
import { fakeService, reply, type FakeService, type ServiceAnswer } from '../shell/bridge/fake_service'
import { resetToast, useToastState } from '../shell/kit/toast'
import { testListing } from './riven_test_listing'
import TradePage from './TradePage.vue'

let service: FakeService
let view: VueWrapper
let router: Router

async function openTrade(path = '/trade', routes: Record<string, ServiceAnswer> = {}) {
  service = fakeService({
    ...routes,
    'GET /api/relics': reply(RELICS),
    'GET /api/aliases': reply(ALIASES),
    'GET /api/market/catalog': reply(CATALOG),
    'GET /api/market/quotes': reply(QUOTES),
    'GET /api/trade/market': reply(MARKET),
    'GET /api/trade/book': reply(BOOK),
    'GET /api/trade/deals': reply({ deals: [] }),
    'GET /api/trade/mine': reply({ orders: [], deals: [], flakes: [] }),
    'POST /api/team/reports': reply(REPORTED),
  })
  vi.stubGlobal('fetch', service.fetch)
  router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: TradePage }] })
  await router.push(path)
  view = mount(
    { template: '<router-view />' },
    { global: { plugins: [router], stubs: { PageShell: { template: '<div><slot /></div>' } } }, attachTo: document.body },
  )
  await flushPromises()
}

const live = (slug: string) => window.dispatchEvent(new CustomEvent('app://trade-live', { detail: { slug } }))
const marketLoads = () => service.callsTo('GET', '/api/trade/market').length

// The riven board reads the weapon list first; it is loaded once for the whole file.
beforeAll(() => loadRivenWeapons(), 60_000)

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] })
  setActivePinia(createPinia())
  resetToast()
})

afterEach(() => {
  view?.unmount()
  document.body.innerHTML = ''
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('the market page', () => {
  it('shows the live board with its totals and columns', async () => {
    await openTrade()
    expect(view.text()).toContain('VOID EXCHANGE // 虚空交易总署')
    expect(view.text()).toContain(`${MARKET.totals.orders} 单在挂 · ${MARKET.totals.items} 件流通物品`)
    expect(view.findAll('[data-side=sell] [data-order]')).toHaveLength(MARKET.feed.sell.length)
    expect(view.find('[data-side=buy]').text()).toContain('暂无买单')
  })

  it('reloads once for three live events within 400 ms', async () => {
    await openTrade()
    const before = marketLoads()
    live('adaptation')
    vi.advanceTimersByTime(150)
    live('')
    vi.advanceTimersByTime(150)
    live('adaptation')
    vi.advanceTimersByTime(100)
    await flushPromises()
    expect(marketLoads()).toBe(before + 1)
    vi.advanceTimersByTime(1000)
    await flushPromises()
    expect(marketLoads()).toBe(before + 1)
  })

  it.each([
    ['/trade?item=ash_prime_set', 'ash_prime_set'],
    ['/trade?item=Ash_Prime_Set', null],
    ['/trade?item=ash%20prime', null],
  ])('%s opens the item %s', async (path, slug) => {
    await openTrade(path)
    const asked = service.callsTo('GET', '/api/trade/book').map((call) => new URLSearchParams(call.query).get('slug'))
    expect(asked).toEqual(slug ? [slug] : [])
  })

  it('asks a guest to sign in before posting, with the current address as the way back', async () => {
    await openTrade('/trade?item=adaptation')
    await router.addRoute({ path: '/login', name: 'login', component: { template: '<i />' } })
    const postSell = view.findAll('button').find((button) => button.text() === '挂卖单')!
    await postSell.trigger('click')
    await flushPromises()
    expect(router.currentRoute.value.name).toBe('login')
    expect(router.currentRoute.value.query.next).toBe('/trade?item=adaptation')
  })

  it('sends a guest to sign in before reporting an order', async () => {
    await openTrade()
    await router.addRoute({ path: '/login', name: 'login', component: { template: '<i />' } })
    await view.find('[data-side=sell] [title=举报此挂单]').trigger('click')
    await flushPromises()
    expect(useToastState().text).toBe('登录后才能举报')
    expect(router.currentRoute.value.name).toBe('login')
    expect(document.body.textContent).not.toContain('提交举报')
  })

  it('reports a feed order through the dialog with its context', async () => {
    useAuthStore().user = { ...AUTH_ME.user, id: '2' }
    await openTrade()
    await view.find('[data-side=sell] [title=举报此挂单]').trigger('click')
    await flushPromises()
    expect(document.body.textContent).toContain('举报 · sam')
    const text = document.querySelector('[data-test=trade-report-text]') as HTMLTextAreaElement
    text.value = '付款后不发货'
    text.dispatchEvent(new Event('input'))
    ;(document.querySelector('[data-test=trade-report-submit]') as HTMLElement).click()
    await flushPromises()
    expect(service.callsTo('POST', '/api/team/reports').map((call) => call.body)).toEqual([
      { targetId: '1', category: 'trade_scam', detail: '【集市挂单 1】adaptation ×3 · 付款后不发货' },
    ])
    expect(document.body.textContent).not.toContain('提交举报')
  })

  it('shows the riven board on "紫卡区" without the search and post buttons, and goes back on a second click', async () => {
    await openTrade('/trade', { 'GET /api/riven/listings': reply([testListing()]) })
    const rivenButton = view.findAll('button').find((button) => button.text() === '紫卡区')!
    expect(rivenButton.attributes('title')).toBe('紫卡集市——卖单制，仅一口价（再点返回大盘）')
    await rivenButton.trigger('click')
    await flushPromises()
    expect(view.text()).toContain('紫卡市集')
    expect(view.findAll('[data-listing]')).toHaveLength(1)
    expect(view.find('[aria-label=搜索交易物品]').exists()).toBe(false)
    expect(view.findAll('button').some((button) => button.text() === '挂卖单')).toBe(false)
    await rivenButton.trigger('click')
    await flushPromises()
    expect(view.text()).not.toContain('紫卡市集')
  })

  it.each([
    ['0F0E0D0C-0B0A-4000-8000-00000000000A', true],
    ['0f0e0d0c-0b0a-4000-8000-00000000000', false],
    ['0f0e0d0c-0b0a-4000-8000-00000000000g', false],
  ])('a riven query %s opens the riven view and that listing: %s', async (id, opens) => {
    await openTrade(`/trade?riven=${id}`, {
      'GET /api/riven/listings': reply([]),
      [`GET /api/riven/listings/${id}`]: reply({ listing: testListing({ id, est_low: 1, est_high: 2 }) }),
    })
    expect(view.text().includes('紫卡市集')).toBe(opens)
    expect(service.callsTo('GET', `/api/riven/listings/${id}`)).toHaveLength(opens ? 1 : 0)
    expect(document.body.querySelector('[data-test=riven-detail]') !== null).toBe(opens)
  })

  it('reloads the riven board on live events while it is shown', async () => {
    await openTrade('/trade?riven=0f0e0d0c-0b0a-4000-8000-00000000000a', { 'GET /api/riven/listings': reply([]) })
    expect(useToastState().text).toBe('挂单不存在或已完结')
    const before = service.callsTo('GET', '/api/riven/listings').length
    live('')
    vi.advanceTimersByTime(400)
    await flushPromises()
    expect(service.callsTo('GET', '/api/riven/listings')).toHaveLength(before + 1)
  })
})
