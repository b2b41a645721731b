import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import CATALOG from '../../tests/wire/market_catalog.json'
import QUOTES from '../../tests/wire/market_quotes.json'
import RELICS from '../../tests/wire/relics.json'
import ITEM from '../../tests/wire/inventory_item.json'
import LIST from '../../tests/wire/inventory_list.json'
import REFUSAL from '../../tests/wire/inventory_refusal.json'
import TRADE from '../../tests/wire/inventory_trade.json'
import { fakeService, reply, type ServiceAnswer, type ServiceCall } from '../shell/bridge/fake_service'
import { resetConfirm } from '../shell/kit/confirm'
import { resetToast, useToastState } from '../shell/kit/toast'
import WfConfirm from '../shell/kit/WfConfirm.vue'
import type { InventoryItem } from './inventory_list'
import InventoryPage from './InventoryPage.vue'

// Names of the relic table fixture: Banshee's chassis is gold at 50p, Vectis' stock silver at 25p.
const BANSHEE = 'Banshee Prime 机体'
const VECTIS = '守望者 Prime 枪托'
const FORMA = 'Forma 蓝图'

const listOf = (items: InventoryItem[]) => reply({ ...LIST, items })
const itemReply = (call: ServiceCall) => {
  const body = call.body as { name: string; quantity?: number; delta?: number }
  return reply({ ...ITEM, name: body.name, qty: body.quantity ?? 0 })
}

async function openPage(items: InventoryItem[], answers: Record<string, ServiceAnswer> = {}) {
  const service = fakeService({
    'GET /api/inventory': listOf(items),
    'GET /api/relics': reply(RELICS),
    'GET /api/aliases': reply({ aliases: [] }),
    'GET /api/market/catalog': reply(CATALOG),
    'GET /api/market/quotes': reply(QUOTES),
    ...answers,
  })
  vi.stubGlobal('fetch', service.fetch)
  const view = mount(
    { components: { InventoryPage, WfConfirm }, template: '<InventoryPage /><WfConfirm />' },
    { global: { stubs: { PageShell: { template: '<div><slot /></div>' } } }, attachTo: document.body },
  )
  await flushPromises()
  const cards = () => view.findAll('[data-test=inventory-card]')
  const card = (name: string) => view.get(`[data-test=inventory-card][data-name="${name}"]`)
  const buttonIn = (root: ParentNode, text: string) =>
    [...root.querySelectorAll('button')].find((button) => button.textContent?.trim() === text) as HTMLButtonElement
  return {
    service,
    view,
    cards,
    card,
    names: () => cards().map((c) => c.attributes('data-name')),
    toast: useToastState(),
    button: (text: string) => buttonIn(document.body, text),
    sent: (method: string, path: string) => service.callsTo(method, path).map((call) => call.body),
  }
}

async function typeQty(field: { element: Element; trigger: (event: string) => Promise<void> }, value: string) {
  ;(field.element as HTMLInputElement).value = value
  await field.trigger('change')
  await flushPromises()
}

enableAutoUnmount(afterEach)

beforeEach(() => {
  setActivePinia(createPinia())
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] })
})

afterEach(() => {
  resetToast()
  resetConfirm()
  document.body.innerHTML = ''
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('the inventory page', () => {
  it('shows the placeholders while the list loads, then the cards by price with their values', async () => {
    const page = await openPage([], { 'GET /api/inventory': 'hold' })
    expect(page.view.get('[aria-label=正在读取仓库]').findAll('.inv-card')).toHaveLength(12)
    page.view.unmount()

    const loaded = await openPage([
      { name: FORMA, qty: 5 },
      { name: VECTIS, qty: 2 },
      { name: BANSHEE, qty: 1 },
    ])
    expect(loaded.names()).toEqual([BANSHEE, VECTIS, FORMA])
    expect(loaded.view.get('[data-test=inventory-totals]').text()).toBe('共 3 种 · 合计 8 件')
    const banshee = loaded.card(BANSHEE)
    expect(banshee.text()).toContain('金')
    expect(banshee.get('[data-test=card-price]').text()).toBe('50p')
    expect(banshee.get('[data-test=card-ducats]').text()).toBe('100')
    expect(loaded.card(FORMA).get('[data-test=card-price]').text()).toBe('—')
  })

  it('a failed read shows the message and reads again on request', async () => {
    const page = await openPage([], { 'GET /api/inventory': reply({ code: 'X', error: '服务维护中' }, 503) })
    expect(page.view.get('[role=alert]').text()).toContain('服务维护中')
    page.service.routes['GET /api/inventory'] = listOf([{ name: FORMA, qty: 1 }])
    page.button('重新加载').click()
    await flushPromises()
    expect(page.names()).toEqual([FORMA])
  })

  it.each([
    ['3 to 10 sends a change of 7', 3, '10', 'POST /api/inventory/items/adjust', { name: VECTIS, delta: 7 }, 10],
    ['3 to 20005 sends the quantity', 3, '20005', 'PUT /api/inventory/items', { name: VECTIS, quantity: 20005 }, 20005],
    ['0 is taken as 1', 3, '0', 'POST /api/inventory/items/adjust', { name: VECTIS, delta: -2 }, 1],
  ])('a card stepped from %s', async (_, old, typed, request, body, shown) => {
    const page = await openPage([{ name: VECTIS, qty: old }], {
      'POST /api/inventory/items/adjust': (call) => reply({ ...ITEM, name: VECTIS, qty: old + (call.body as { delta: number }).delta }),
      'PUT /api/inventory/items': itemReply,
    })
    await typeQty(page.card(VECTIS).get('input[aria-label=数量]'), typed)
    const [method, path] = request.split(' ')
    expect(page.sent(method, path)).toEqual([body])
    expect(page.card(VECTIS).get<HTMLInputElement>('input[aria-label=数量]').element.value).toBe(String(shown))
  })

  it('a failed step puts the old quantity back and says why', async () => {
    const page = await openPage([{ name: VECTIS, qty: 3 }], { 'POST /api/inventory/items/adjust': reply(REFUSAL, 400) })
    await typeQty(page.card(VECTIS).get('input[aria-label=数量]'), '5')
    expect(page.card(VECTIS).get<HTMLInputElement>('input[aria-label=数量]').element.value).toBe('3')
    expect(page.toast).toMatchObject({ text: REFUSAL.error, kind: 'error' })
  })

  it('deletes on a second click within three seconds', async () => {
    const page = await openPage(
      [
        { name: VECTIS, qty: 3 },
        { name: FORMA, qty: 1 },
      ],
      { 'DELETE /api/inventory/items': itemReply },
    )
    const remove = () => page.card(VECTIS).get('[aria-label=删除], [aria-label=再次点击确认删除]').trigger('click')
    await remove()
    expect(page.card(VECTIS).text()).toContain('再次点击确认删除')
    await vi.advanceTimersByTimeAsync(3000)
    expect(page.card(VECTIS).text()).not.toContain('再次点击确认删除')
    await remove()
    await remove()
    await flushPromises()
    expect(page.sent('DELETE', '/api/inventory/items')).toEqual([{ name: VECTIS }])
    expect(page.names()).toEqual([FORMA])
    expect(page.toast).toMatchObject({ text: `已删除：${VECTIS}`, kind: 'success' })
  })

  it('filters by text and rarity, and says so when nothing is left', async () => {
    const page = await openPage([
      { name: FORMA, qty: 5 },
      { name: VECTIS, qty: 2 },
      { name: BANSHEE, qty: 1 },
    ])
    await page.view.get('input[type=search]').setValue('prime')
    expect(page.names()).toEqual([BANSHEE, VECTIS])
    page.button('银').click()
    await flushPromises()
    expect(page.names()).toEqual([VECTIS])
    page.button('铜').click()
    await flushPromises()
    expect(page.view.text()).toContain('没有符合筛选的物品')
    page.button('清空筛选').click()
    await flushPromises()
    expect(page.names()).toHaveLength(3)
  })

  it('pages 40 items by 36', async () => {
    const many = Array.from({ length: 40 }, (_, i) => ({ name: `${FORMA}${i}`, qty: 40 - i }))
    const page = await openPage(many, { 'GET /api/market/quotes': reply({ status: 'ok', data: [] }) })
    await page.view.get('select').setValue('qty-desc')
    expect(page.cards()).toHaveLength(36)
    expect(page.view.get('[data-test=pager]').text()).toBe('1 / 2')
    page.button('下一页').click()
    await flushPromises()
    expect(page.names()).toEqual([`${FORMA}36`, `${FORMA}37`, `${FORMA}38`, `${FORMA}39`])
  })

  it('adds an item by a chosen suggestion and highlights it after reading the list again', async () => {
    const page = await openPage([], {
      'POST /api/inventory/items/adjust': (call) => reply({ ...ITEM, name: BANSHEE, qty: (call.body as { delta: number }).delta }),
    })
    page.button('登记物品').click()
    await flushPromises()
    const field = document.querySelector<HTMLInputElement>('.wf-dialog input[role=combobox]')!
    expect(document.activeElement).toBe(field)
    field.value = 'banshee'
    field.dispatchEvent(new Event('input'))
    await flushPromises()
    const option = document.querySelector<HTMLElement>('.wf-dialog [role=option]')!
    expect(option.textContent).toContain(BANSHEE)
    option.click()
    await flushPromises()
    // No quote was asked for an item the inventory does not hold: the part's own ducats show.
    expect(document.querySelector('[data-test=add-preview]')?.textContent).toBe('金参考价 —杜卡德 100')
    page.button('+10').click()
    page.service.routes['GET /api/inventory'] = listOf([{ name: BANSHEE, qty: 11 }])
    page.button('记入仓库').click()
    await flushPromises()
    expect(page.sent('POST', '/api/inventory/items/adjust')).toEqual([{ name: BANSHEE, delta: 11 }])
    expect(page.toast.text).toBe(`已记入仓库：${BANSHEE} ×11`)
    expect(document.querySelector('.wf-dialog')).toBeNull()
    expect(page.card(BANSHEE).classes()).toContain('inv-card--new')
    await vi.advanceTimersByTimeAsync(1900)
    expect(page.card(BANSHEE).classes()).not.toContain('inv-card--new')
  })

  it.each([
    ['', '先输入物品名，再从联想列表里选中'],
    ['自制物品', '未收录：请从联想列表选择游戏内物品，不支持自定义'],
  ])('refuses to add %j', async (typed, error) => {
    const page = await openPage([])
    page.button('登记物品').click()
    await flushPromises()
    const field = document.querySelector<HTMLInputElement>('.wf-dialog input[role=combobox]')!
    field.value = typed
    field.dispatchEvent(new Event('input'))
    page.button('记入仓库').click()
    await flushPromises()
    expect(document.querySelector('.wf-dialog [role=alert]')?.textContent).toBe(error)
    expect(page.sent('POST', '/api/inventory/items/adjust')).toEqual([])
  })

  it('registers a trade, reports only the first faulty row, and sums the rows', async () => {
    const page = await openPage([], { 'POST /api/inventory/items/batch': reply(TRADE) })
    page.button('登记交易').click()
    await flushPromises()
    const rowName = (i: number) => document.querySelectorAll<HTMLInputElement>('[data-test=trade-row] input[role=combobox]')[i]
    const type = async (i: number, text: string) => {
      rowName(i).value = text
      rowName(i).dispatchEvent(new Event('input'))
      await flushPromises()
    }
    const addRow = async () => {
      document.querySelector<HTMLButtonElement>('[data-test=trade-add-row]')!.click()
      await flushPromises()
    }
    // Choosing a suggestion asks for its quote (the fixture answers Banshee's and Vectis').
    await type(0, 'banshee')
    document.querySelector<HTMLElement>('[data-test=trade-row] [role=option]')!.click()
    await flushPromises()
    expect(page.service.callsTo('GET', '/api/market/quotes').map((call) => call.query)).toEqual(['?slugs=banshee_prime_chassis_blueprint'])
    for (let i = 1; i < 4; i++) await addRow()
    expect(document.activeElement).toBe(rowName(3))
    await type(1, '自制物品')
    await type(2, VECTIS)
    await type(3, FORMA)
    const qty3 = document.querySelectorAll<HTMLInputElement>('[data-test=trade-row] input[aria-label=数量]')[3]
    qty3.value = '0'
    qty3.dispatchEvent(new Event('change'))
    await flushPromises()
    expect(document.querySelector('[data-test=trade-summary]')?.textContent?.trim()).toBe('共 3 种 · 参考总值约 75p')
    document.querySelector<HTMLButtonElement>('[data-test=trade-submit]')!.click()
    await flushPromises()
    expect(document.querySelector('.wf-dialog [role=alert]')?.textContent).toBe('第 2 行：未收录，请从联想列表选择游戏内物品')
    expect(page.sent('POST', '/api/inventory/items/batch')).toEqual([])

    await type(1, '')
    document.querySelector<HTMLButtonElement>('[data-test=trade-submit]')!.click()
    await flushPromises()
    expect(page.sent('POST', '/api/inventory/items/batch')).toEqual([
      {
        items: [
          { name: BANSHEE, delta: 1 },
          { name: VECTIS, delta: 1 },
          { name: FORMA, delta: 1 },
        ],
      },
    ])
    expect(page.toast.text).toBe(`交易登记完成：${TRADE.kinds} 种 · 共 +${TRADE.totalDelta} 件`)
    expect(page.service.callsTo('GET', '/api/inventory')).toHaveLength(2)
  })

  it('the detail dialog sets a quantity, and 0 removes the item', async () => {
    const page = await openPage([{ name: VECTIS, qty: 3 }], { 'PUT /api/inventory/items': itemReply })
    await page.card(VECTIS).get('[aria-label=查看详情]').trigger('click')
    expect(document.querySelector('[data-test=detail-total]')?.textContent).toBe('75p')
    const qty = document.querySelector<HTMLInputElement>('.wf-dialog input[aria-label=数量]')!
    qty.value = '0'
    qty.dispatchEvent(new Event('change'))
    await flushPromises()
    expect(document.querySelector('.wf-dialog')?.textContent).toContain('数量调整为 0 时会从仓库中移除此物品。')
    page.service.routes['GET /api/inventory'] = listOf([])
    page.button('移除仓库').click()
    await flushPromises()
    expect(page.sent('PUT', '/api/inventory/items')).toEqual([{ name: VECTIS, quantity: 0 }])
    expect(page.toast.text).toBe(`已从仓库移除：${VECTIS}`)
    expect(page.view.text()).toContain('仓库还是空的，先登记第一件物品吧')
  })

  it('batch mode lowers the selection by 5 without going below 1, then deletes it after confirming', async () => {
    const page = await openPage(
      [
        { name: VECTIS, qty: 3 },
        { name: BANSHEE, qty: 10 },
        { name: FORMA, qty: 7 },
      ],
      {
        'POST /api/inventory/items/adjust': (call) => {
          const body = call.body as { name: string; delta: number }
          return reply({ ...ITEM, name: body.name, qty: { [VECTIS]: 3, [BANSHEE]: 10 }[body.name]! + body.delta })
        },
        'DELETE /api/inventory/items': (call) => ((call.body as { name: string }).name === BANSHEE ? reply(REFUSAL, 500) : itemReply(call)),
      },
    )
    page.button('批量管理').click()
    await flushPromises()
    await page.card(VECTIS).trigger('click')
    await page.card(BANSHEE).trigger('keydown', { key: 'Enter' })
    expect(page.card(BANSHEE).attributes('aria-checked')).toBe('true')
    expect(page.card(BANSHEE).attributes('aria-label')).toBe(`${BANSHEE}，数量 10`)
    expect(document.querySelector('[data-test=batch-count]')?.textContent).toBe('已选 2 种 · 共 13 件')
    expect(document.querySelector('[data-test=batch-value]')?.textContent).toBe('参考 575p / 杜卡德 1195')

    const step = document.querySelector<HTMLInputElement>('[aria-label=批量管理控制台] input[aria-label=数量]')!
    step.value = '5'
    step.dispatchEvent(new Event('change'))
    await flushPromises()
    page.button('−数量').click()
    await flushPromises()
    expect(page.sent('POST', '/api/inventory/items/adjust')).toEqual([
      { name: VECTIS, delta: -2 },
      { name: BANSHEE, delta: -5 },
    ])
    expect(page.card(VECTIS).get('[data-test=card-qty]').text()).toBe('×1')
    expect(page.card(BANSHEE).get('[data-test=card-qty]').text()).toBe('×5')

    page.button('删除所选').click()
    await flushPromises()
    page.button('确认删除 2 种？').click()
    await flushPromises()
    expect(document.querySelector('.wf-dialog')?.textContent).toContain('将删除已选中的 2 种物品，此操作不可撤销。')
    page.button('删除').click()
    await flushPromises()
    expect(page.sent('DELETE', '/api/inventory/items')).toEqual([{ name: VECTIS }, { name: BANSHEE }])
    expect(page.names()).toEqual([BANSHEE, FORMA])
    expect(page.toast).toMatchObject({ text: '1 种物品删除失败', kind: 'error' })
  })
})
