import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import ALIASES from '../../tests/wire/aliases.json'
import CATALOG from '../../tests/wire/market_catalog.json'
import QUOTES from '../../tests/wire/market_quotes.json'
import RELICS from '../../tests/wire/relics.json'
import STATS from '../../tests/wire/trade_stats.json'
import { fakeService, reply, type FakeService, type ServiceAnswer, type ServiceCall } from '../shell/bridge/fake_service'
import { resetToast, useToastState } from '../shell/kit/toast'
import { HIDDEN_PRICES_KEY } from './hidden_prices'
import { PRICE_SOURCE_KEY } from './price_source'
import PricesPage from './PricesPage.vue'

const SENT_STATS = STATS.stats.wukong_prime_blueprint
const SENT_QUOTE = QUOTES.data[0]

const slugsOf = (call: ServiceCall) => (new URLSearchParams(call.query).get('slugs') ?? '').split(',')

// Quotes and figures for whatever is asked, as the service answers them.
const quotesFor =
  (price: (slug: string) => number): ServiceAnswer =>
  (call) =>
    reply({
      ...QUOTES,
      data: slugsOf(call).map((slug) => ({
        ...SENT_QUOTE,
        slug,
        price: price(slug),
        status: price(slug) ? 'fresh' : 'empty',
        top10: price(slug) ? SENT_QUOTE.top10 : [],
      })),
    })
const statsFor =
  (figures: (slug: string) => typeof SENT_STATS): ServiceAnswer =>
  (call) =>
    reply({ stats: Object.fromEntries(slugsOf(call).map((slug) => [slug, figures(slug)])) })

// The catalogue as sent, with as many mods as a test needs besides.
function catalogWith(mods: number) {
  const items = Array.from({ length: mods }, (_, i) => ({
    ...CATALOG.items[0],
    slug: `mod_${i}`,
    name: `MOD ${String(i).padStart(3, '0')}`,
    names: [`Mod ${i}`],
    tags: ['mod'],
    ducats: 0,
  }))
  return { ...CATALOG, count: CATALOG.items.length + mods, items: [...CATALOG.items, ...items] }
}

let service: FakeService
let view: VueWrapper

async function openPrices(routes: Record<string, ServiceAnswer> = {}) {
  service = fakeService({
    'GET /api/relics': reply(RELICS),
    'GET /api/aliases': reply(ALIASES),
    'GET /api/market/catalog': reply(CATALOG),
    'GET /api/market/quotes': quotesFor((slug) =>
      slug === 'banshee_prime_chassis_blueprint' ? 50 : slug === 'burston_prime_barrel' ? 21.67 : 0,
    ),
    'GET /api/trade/stats': statsFor(() => ({ ...SENT_STATS })),
    ...routes,
  })
  vi.stubGlobal('fetch', service.fetch)
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: PricesPage }] })
  await router.push('/prices')
  view = mount(
    { template: '<router-view />' },
    { global: { plugins: [router], stubs: { PageShell: { template: '<div><slot /></div>' } } }, attachTo: document.body },
  )
  await flushPromises()
}

const names = () => view.findAll('[data-test=price-name]').map((link) => link.text())
const statsCalls = () => service.callsTo('GET', '/api/trade/stats')
const quoteCalls = () => service.callsTo('GET', '/api/market/quotes')

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] })
  setActivePinia(createPinia())
  localStorage.clear()
  resetToast()
})

afterEach(() => {
  view?.unmount()
  document.body.innerHTML = ''
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('the price dictionary', () => {
  it('lists the relic rewards the catalogue knows, with their prices, and counts every tab', async () => {
    await openPrices()
    expect(names().sort()).toEqual(
      [
        'Banshee Prime 机体',
        '伯斯顿 Prime 枪管',
        '野马 Prime 枪机',
        '布莱顿 Prime 枪管',
        '史提托双枪 Prime 蓝图',
        '螺钉双枪 Prime 连接器',
      ].sort(),
    )
    const banshee = view.findAll('[data-test=price-card]').find((card) => card.text().includes('Banshee Prime 机体'))
    expect(banshee?.find('[data-test=price-value]').text()).toBe('50p')
    expect(banshee?.text()).toContain('中纪 B1')
    // Catalogue prime parts are counted only as relic rewards.
    expect(view.find('[data-test=price-tab-prime]').text()).toBe('部件行情 6')
    expect(view.find('[data-test=price-tab-mod]').text()).toBe('MOD 0')
    expect(view.find('[data-test=price-status]').text()).toBe('WM 可交易目录 · 2939 项 · 行情已更新 · 2 项')
    expect(view.find('[data-test=price-empty]').exists()).toBe(false)
  })

  it.each([
    ['its Chinese name', 'Banshee Prime 机体'],
    ['its English name in lower case', 'banshee prime chassis blueprint'],
  ])('never shows a reward hidden by %s', async (_, hidden) => {
    localStorage.setItem(HIDDEN_PRICES_KEY, JSON.stringify([hidden]))
    setActivePinia(createPinia())
    await openPrices()
    expect(names()).not.toContain('Banshee Prime 机体')
    expect(names()).toHaveLength(5)
    expect(view.find('[data-test=open-hidden]').text()).toContain('1')
  })

  it('asks the quotes of new rows at once and their market figures 120 ms later', async () => {
    await openPrices({ 'GET /api/market/catalog': reply(catalogWith(130)) })
    await view.find('[data-test=price-tab-mod]').trigger('click')
    await flushPromises()
    expect(view.find('[data-test=price-shown]').text()).toBe('已显示 60 / 130 项')
    const quotesBefore = quoteCalls().length
    await vi.advanceTimersByTimeAsync(120)
    const first = statsCalls().length

    await view.find('[data-test=price-more]').trigger('click')
    await flushPromises()
    expect(view.find('[data-test=price-shown]').text()).toBe('已显示 120 / 130 项')
    expect(quoteCalls()).toHaveLength(quotesBefore + 1)
    expect(slugsOf(quoteCalls().at(-1)!)).toEqual(Array.from({ length: 60 }, (_, i) => `mod_${i + 60}`))
    await vi.advanceTimersByTimeAsync(119)
    expect(statsCalls()).toHaveLength(first)
    await vi.advanceTimersByTimeAsync(1)
    expect(statsCalls()).toHaveLength(first + 1)
    expect(slugsOf(statsCalls().at(-1)!)).toEqual(Array.from({ length: 60 }, (_, i) => `mod_${i + 60}`))

    // A new search starts again from 60 rows.
    await view.find('[data-test=price-search]').setValue('mod 1')
    expect(view.find('[data-test=price-shown]').text()).toBe('已显示 41 / 41 项')
    expect(view.find('[data-test=price-more]').exists()).toBe(false)
  })

  it("on the service's market, shows its figures and puts items without orders last going up", async () => {
    localStorage.setItem(PRICE_SOURCE_KEY, 'internal')
    await openPrices({
      'GET /api/trade/stats': statsFor((slug) =>
        slug === 'bronco_prime_receiver'
          ? { sellLow: 12, buyHigh: 9, sellCount: 3, buyCount: 1 }
          : slug === 'braton_prime_barrel'
            ? { ...SENT_STATS, buyHigh: 7, buyCount: 2 }
            : { ...SENT_STATS },
      ),
    })
    await vi.advanceTimersByTimeAsync(120)
    await view.find('[data-test=price-sort-price-asc]').trigger('click')
    expect(names().slice(0, 2)).toEqual(['布莱顿 Prime 枪管', '野马 Prime 枪机'])
    const cards = view.findAll('[data-test=price-card]')
    expect(cards.slice(2).map((card) => card.find('[data-test=price-value]').text())).toEqual(['—', '—', '—', '—'])
    expect(cards[1].find('[data-test=price-internal]').text()).toBe('站内卖 3买 1')
    expect(cards[1].find('[data-test=price-internal]').attributes('title')).toBe('站内集市：3 卖单 / 1 买单')
    expect(cards[2].find('[data-test=price-internal]').exists()).toBe(false)
  })

  it('blocks the dictionary while the catalogue cannot be read, and reads it again on "重试"', async () => {
    await openPrices({ 'GET /api/market/catalog': reply({ ...CATALOG, count: 0, items: [], status: 'error', error: 'down' }) })
    expect(view.find('[role=alert]').text()).toContain('无法读取 WM 可交易目录，暂不显示价格字典')
    expect(view.find('[data-test=price-list]').exists()).toBe(false)
    service.routes['GET /api/market/catalog'] = reply(CATALOG)
    await view
      .findAll('button')
      .find((button) => button.text() === '重试')!
      .trigger('click')
    await flushPromises()
    expect(view.find('[role=alert]').exists()).toBe(false)
    expect(names()).toHaveLength(6)
    expect(service.callsTo('GET', '/api/relics')).toHaveLength(1)
  })

  it('hides a part from the dialog with the keyboard and restores it from its card', async () => {
    await openPrices()
    await view.find('[data-test=open-hidden]').trigger('click')
    const field = document.querySelector<HTMLInputElement>('[data-test=hidden-field]')!
    field.value = 'BANSHEE'
    field.dispatchEvent(new Event('input'))
    await flushPromises()
    expect([...document.querySelectorAll('[data-test=hidden-suggestion-name]')].map((name) => name.textContent?.trim())).toEqual([
      'Banshee Prime 机体',
    ])
    expect(document.querySelector('[data-test=hidden-suggestion-name] mark')?.textContent).toBe('Banshee')
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowDown' }))
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }))
    await flushPromises()
    expect(useToastState().text).toBe('已拦截：Banshee Prime 机体')
    expect(field.value).toBe('')
    expect(JSON.parse(localStorage.getItem(HIDDEN_PRICES_KEY)!)).toEqual(['Banshee Prime 机体'])
    expect(names()).not.toContain('Banshee Prime 机体')
    const card = document.querySelector<HTMLButtonElement>('[data-test=hidden-card]')!
    expect(card.textContent).toContain('50p')

    card.click()
    await flushPromises()
    expect(useToastState()).toMatchObject({ text: '已恢复：Banshee Prime 机体', kind: 'success' })
    expect(names()).toContain('Banshee Prime 机体')
    expect(document.querySelector('[data-test=hidden-card]')).toBeNull()
    expect(document.body.textContent).toContain('还没有隐藏任何部件')
  })
})
