import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import CATALOG from '../../tests/wire/market_catalog.json'
import RELICS from '../../tests/wire/relics.json'
import { fakeService, reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import { resetToast, useToastState } from '../shell/kit/toast'
import PartPage from './PartPage.vue'

const PART = '守望者 Prime 蓝图'

async function openPart(name: string, adjust: ServiceAnswer = reply({ name: PART, qty: 1 })) {
  const service = fakeService({
    'GET /api/relics': reply(RELICS),
    'GET /api/aliases': reply({ aliases: [] }),
    'GET /api/market/catalog': reply(CATALOG),
    'GET /api/market/quotes': reply({ status: 'ok', data: [] }),
    'POST /api/inventory/items/adjust': adjust,
  })
  vi.stubGlobal('fetch', service.fetch)
  const router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/part/:name', component: PartPage },
      { path: '/lookup', component: { template: '<p>lookup</p>' } },
    ],
  })
  await router.push(`/part/${encodeURIComponent(name)}`)
  const view = mount(
    { template: '<router-view />' },
    { global: { plugins: [router], stubs: { PageShell: { template: '<div><slot /></div>' } } }, attachTo: document.body },
  )
  await flushPromises()
  return { view, service }
}

enableAutoUnmount(afterEach)

beforeEach(() => {
  setActivePinia(createPinia())
  localStorage.clear()
  resetToast()
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
})

afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
  document.body.innerHTML = ''
})

describe('the part page', () => {
  it('lists the relics of a set part by era with the four chances', async () => {
    const { view } = await openPart('Vectis Prime Stock')
    expect(view.find('[data-test=part-title]').text()).toContain('守望者 Prime 枪托')
    const rows = view.findAll('[data-test=source-row]').map((row) => row.findAll('td').map((cell) => cell.text()))
    expect(rows).toEqual([['中纪 B1', '银', '11.0%', '13.0%', '17.0%', '20.0%']])
  })

  it('opens a relic panel from a source row', async () => {
    const { view } = await openPart(PART)
    await view.find('[data-test=source-relic]').trigger('click')
    expect(view.findAll('[data-test=relic-panel]').map((panel) => panel.attributes('aria-label'))).toEqual(['古纪 A1 奖励'])
  })

  it('adds the part to the inventory once per click and says so for 1800 ms', async () => {
    const { view, service } = await openPart(PART)
    const add = view.find('[data-test=part-add]')
    await add.trigger('click')
    await add.trigger('click')
    await flushPromises()
    expect(service.calls.filter((call) => call.path === '/api/inventory/items/adjust').map((call) => call.body)).toEqual([
      { name: PART, delta: 1 },
    ])
    expect(useToastState()).toMatchObject({ text: `已加入库存：${PART} ×1`, kind: 'success' })
    expect(add.text()).toBe('已加入')
    await vi.advanceTimersByTimeAsync(1800)
    expect(add.text()).toBe('加入库存')
  })

  it.each([
    ['the service message', reply({ code: 'INVENTORY_FULL', error: '仓库已满' }, 409), '仓库已满'],
    ['the status when the service gives no text', reply(null, 500), '请求失败（500）'],
  ])('reports a failed add with %s', async (_, answer, text) => {
    const { view } = await openPart(PART, answer)
    await view.find('[data-test=part-add]').trigger('click')
    await flushPromises()
    expect(useToastState()).toMatchObject({ text, kind: 'error' })
    expect(view.find('[data-test=part-add]').text()).toBe('加入库存')
  })

  it('says when the address names no part', async () => {
    const { view } = await openPart('不存在的部件')
    expect(view.find('[data-test=relic-notice]').text()).toBe('没有找到「不存在的部件」对应的部件，请从候选中选择。')
  })
})
