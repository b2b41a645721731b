import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import CATALOG from '../../tests/wire/market_catalog.json'
import RELICS from '../../tests/wire/relics.json'
import { fakeService, reply } from '../shell/bridge/fake_service'
import { mirrorKey } from './profile_settings'
import LookupPage from './LookupPage.vue'

// The wire table plus the same relic under more codes, so that a history can overflow.
const A1 = RELICS.data.find((relic) => relic.name === '古纪 A1')!
const MORE = [...['A2', 'A3', 'A4', 'A5'].map((code) => ({ ...A1, name: `古纪 ${code}`, relicName: code })), { ...A1, name: '中纪 A1' }]
const TABLE = { ...RELICS, data: [...RELICS.data, ...MORE] }

async function openLookup() {
  const service = fakeService({
    'GET /api/relics': reply(TABLE),
    'GET /api/aliases': reply({ aliases: [] }),
    'GET /api/market/catalog': reply(CATALOG),
    'GET /api/market/quotes': reply({ status: 'ok', data: [] }),
  })
  vi.stubGlobal('fetch', service.fetch)
  const router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/lookup', component: LookupPage },
      { path: '/part/:name', component: { template: '<p>part</p>' } },
    ],
  })
  await router.push('/lookup')
  const view = mount(
    { template: '<router-view />' },
    { global: { plugins: [router], stubs: { PageShell: { template: '<div><slot /></div>' } } }, attachTo: document.body },
  )
  await flushPromises()
  const input = view.find('[data-test=lookup-input]')
  async function enter(text: string) {
    await input.setValue(text)
    await input.trigger('keydown', { key: 'Enter' })
    await flushPromises()
  }
  const history = () => view.findAll('[data-test=lookup-history] li span').map((entry) => entry.text())
  const notice = () => view.find('[data-test=relic-notice]').text()
  return { view, router, enter, history, notice }
}

enableAutoUnmount(afterEach)

beforeEach(() => {
  setActivePinia(createPinia())
  localStorage.clear()
})

afterEach(() => {
  vi.unstubAllGlobals()
  document.body.innerHTML = ''
})

describe('the lookup page', () => {
  it('looks a code up with Enter and lists the relic of the page era', async () => {
    const page = await openLookup()
    await page.enter('a1')
    expect(page.view.find('[data-test=lookup-selected]').text()).toContain('古纪 A1')
    expect(page.view.findAll('[data-test=reward-name]').map((name) => name.text())).toHaveLength(6)
    expect(page.history()).toEqual(['古纪 A1'])
  })

  it('keeps the last five relics looked up, newest first, and stores them', async () => {
    const page = await openLookup()
    for (const code of ['A1', 'A2', 'A3', 'A4', 'A5', 'W1', 'A3']) await page.enter(code)
    const expected = ['古纪 A3', '古纪 W1', '古纪 A5', '古纪 A4', '古纪 A2']
    expect(page.history()).toEqual(expected)
    expect(JSON.parse(localStorage.getItem(mirrorKey(null, 'history'))!)).toEqual(expected)
  })

  it.each([
    ['a part name goes to its part page', '守望者 Prime 蓝图', '/part/%E5%AE%88%E6%9C%9B%E8%80%85%20Prime%20%E8%93%9D%E5%9B%BE'],
    ['a set name goes to its set', 'Vectis Prime', '/part/%E5%AE%88%E6%9C%9B%E8%80%85%20Prime'],
  ])('%s', async (_, text, path) => {
    const page = await openLookup()
    await page.enter(text)
    expect(page.router.currentRoute.value.fullPath).toBe(path)
  })

  it('says so when a text is neither relic nor part', async () => {
    const page = await openLookup()
    await page.view.find('[data-test=lookup-input]').setValue('zzz')
    await page.view.find('[data-test=lookup-submit]').trigger('click')
    await flushPromises()
    expect(page.notice()).toContain('没有找到这个核桃')
    expect(page.router.currentRoute.value.path).toBe('/lookup')
  })

  it('hides the same-code tabs for a code in one era only and shows them for two', async () => {
    const page = await openLookup()
    await page.enter('古纪 W1')
    expect(page.view.find('[data-test=era-tabs]').exists()).toBe(false)
    await page.enter('A1')
    expect(page.view.find('[data-test=era-tabs]').text()).toBe('古纪中纪')
    await page.view.find('[data-test=era-tabs] button:last-child').trigger('click')
    await flushPromises()
    expect(page.view.find('[data-test=lookup-selected]').text()).toContain('中纪 A1')
  })
})
