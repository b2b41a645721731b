import { flushPromises, mount } from '@vue/test-utils'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { fakeService, reply } from '../shell/bridge/fake_service'
import ClaimDialog from './ClaimDialog.vue'
import { testCatalog, testOrder } from './trade_test_catalog'
import type { TradeOrder } from './trade_types'

afterEach(() => {
  vi.unstubAllGlobals()
  document.body.innerHTML = ''
})

async function open(order: TradeOrder, tax = 4000) {
  const service = fakeService({
    'GET /api/trade/tax': (call) =>
      reply({
        taxes: Object.fromEntries(
          new URLSearchParams(call.query)
            .get('slugs')!
            .split(',')
            .map((slug) => [slug, { tax, est: true }]),
        ),
      }),
  })
  vi.stubGlobal('fetch', service.fetch)
  const view = mount(ClaimDialog, { props: { open: true, order, catalog: testCatalog() }, attachTo: document.body })
  await flushPromises()
  return { view, service }
}
const text = () => document.body.textContent ?? ''
const click = async (label: string | RegExp) => {
  const button = [...document.body.querySelectorAll('button')].find((b) =>
    typeof label === 'string' ? b.getAttribute('aria-label') === label || b.textContent?.includes(label) : label.test(b.textContent ?? ''),
  )!
  button.click()
  await flushPromises()
}

describe('claim dialog', () => {
  it('pays a mixed offer in platinum by default: 200p for two, no items, the subject taxed twice', async () => {
    const { view, service } = await open(testOrder({ terms: { plat: 80, base: 100, items: [{ slug: 'ember', qty: 1 }] }, platEq: 100 }))
    await click('增加')
    expect(service.sent()).toEqual(['GET /api/trade/tax?slugs=blind_rage,ember'])
    expect(text()).toContain('折扣抵价单')
    expect(text()).toMatch(/方案一 · 纯白金一口价\s*200p/)
    expect(text()).toMatch(/你方应付\s*8,000\s*现金/)
    await click(/确认认领 ×2/)
    expect(view.emitted('confirm')).toEqual([[2, 'base']])
  })

  it.each([
    ['3 units of a 12.5p buy order', testOrder({ direction: 'buy', qty: 3, terms: { plat: 12.5, items: [] } }), 3, '19,000'],
    ['2 units of a sell order taxed 4,000 a unit', testOrder(), 2, '8,000'],
  ])('claiming %s shows the tax %s', async (_case, order, n, tax) => {
    await open(order)
    for (let i = 1; i < n; i++) await click('增加')
    expect(text()).toMatch(new RegExp(`你方应付\\s*${tax}\\s*现金`))
  })

  it('claims everything left with one button, which then stands disabled', async () => {
    const { view } = await open(testOrder({ qty: 4 }))
    await click('全部认领 (×4)')
    const all = [...document.body.querySelectorAll('button')].find((b) => b.textContent?.includes('全部认领'))!
    expect(all.disabled).toBe(true)
    await click(/确认认领 ×4/)
    expect(view.emitted('confirm')).toEqual([[4, null]])
  })

  it('hides the tax strip when the taxes cannot be read', async () => {
    vi.stubGlobal('fetch', fakeService({ 'GET /api/trade/tax': reply({ code: 'X', error: 'x' }, 500) }).fetch)
    mount(ClaimDialog, { props: { open: true, order: testOrder(), catalog: testCatalog() }, attachTo: document.body })
    await flushPromises()
    expect(text()).not.toContain('交易税预估')
  })
})
