import { flushPromises } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import SENT_STOCK from '../../../tests/wire/world_adv_stock.json'
import { reply, type ServiceAnswer } from '../../shell/bridge/fake_service'
import { ADVERSARY_PERIOD_MS, adversaryResponse, CODA_ANCHOR } from '../adversary'
import type { AdvStockEntry } from '../world_api'
import { loadWorld, ME, mountAt } from '../world_test_support'
import './AdversaryMod.vue'

// Half a day into an even Coda period: batch A is on sale.
const NOW = CODA_ANCHOR + 8 * ADVERSARY_PERIOD_MS + 43_200_000
const OTHER = { id: '77', name: '别人' }

// A report as the service lists one, on another weapon and by another player.
const entry = (weapon_en: string, by = OTHER, fields: Partial<AdvStockEntry> = {}): AdvStockEntry => ({
  ...(SENT_STOCK.entries[0] as AdvStockEntry),
  id: `s-${weapon_en}`,
  weapon_en,
  by,
  ...fields,
})

const box = (x: number, y: number): [number, number][] => [
  [x - 40, y - 10],
  [x + 40, y - 10],
  [x + 40, y + 10],
  [x - 40, y + 10],
]

async function open({
  tenet = [] as AdvStockEntry[],
  coda = [] as AdvStockEntry[],
  answers = {} as Record<string, ServiceAnswer>,
  shell = true,
} = {}) {
  const page = await loadWorld({
    shell,
    commands: { snip_region: { value: new Uint8Array([137, 80, 78, 71]).buffer } },
    answers: {
      'GET /api/adv/stock?vendor=tenet': reply({ entries: tenet, me: { id: ME.id, isAdmin: false } }),
      'GET /api/adv/stock?vendor=coda': reply({ entries: coda, me: { id: ME.id, isAdmin: false } }),
      ...answers,
    },
  })
  const { default: AdversaryMod } = await import('./AdversaryMod.vue')
  const mounted = await mountAt(AdversaryMod, '/hub#/adversary', { resp: adversaryResponse(NOW) })
  return { ...page, ...mounted, block: (vendor: string) => mounted.view.find(`[data-test=adv-${vendor}]`) }
}

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, toFake: ['setTimeout', 'setInterval', 'clearTimeout', 'clearInterval', 'Date'] })
})

afterEach(() => {
  document.body.innerHTML = ''
  vi.useRealTimers()
})

describe('the adversary view', () => {
  it('offers the reporter the screenshot and another user the flag', async () => {
    const { block } = await open({
      coda: [entry('Coda Hema', { id: ME.id, name: ME.name }), entry('Coda Pox')],
      tenet: [entry('Tenet Exec')],
    })
    expect(block('coda').find('[data-test=adv-shot]').exists()).toBe(true)
    expect(block('coda').find('[data-test=adv-flag-toggle]').exists()).toBe(false)
    expect(block('tenet').find('[data-test=adv-flag-toggle]').exists()).toBe(true)
    expect(block('coda').find('[data-test=adv-recognised]').text()).toBe('已识别 2/7')
  })

  it('reads a screenshot and reports the weapons found with an element, per cent rounded', async () => {
    const ocr = reply({
      lines: [
        { text: '血肢', score: 0.9, box: box(100, 100) },
        { text: '火电 35%', score: 0.9, box: box(300, 100) },
        { text: '脓疱', score: 0.9, box: box(100, 160) },
        { text: '辐射 99.5%', score: 0.9, box: box(300, 160) },
        { text: '米尔', score: 0.9, box: box(100, 400) },
      ],
    })
    const { block, service, toasts } = await open({ answers: { 'POST /api/riven/ocr': ocr, 'POST /api/adv/stock': reply({ saved: 2 }) } })
    await block('coda').find('[data-test=adv-shot]').trigger('click')
    await flushPromises()
    expect(service.callsTo('POST', '/api/adv/stock').map((call) => call.body)).toEqual([
      {
        vendor: 'coda',
        win: 8,
        entries: [
          { weapon_en: 'Coda Hema', elem: 'heat', pct: 35 },
          { weapon_en: 'Coda Pox', elem: 'radiation', pct: 99 },
        ],
      },
    ])
    expect(toasts).toMatchObject({ text: '已上报 2/7 件加成', kind: 'success' })
    expect(service.callsTo('GET', '/api/adv/stock')).toHaveLength(4)
  })

  it('ends quietly when the snip is cancelled', async () => {
    const page = await loadWorld({ shell: true, commands: { snip_region: { value: new ArrayBuffer(0) } } })
    const { default: AdversaryMod } = await import('./AdversaryMod.vue')
    const { view } = await mountAt(AdversaryMod, '/hub#/adversary', { resp: adversaryResponse(NOW) })
    await view.find('[data-test=adv-coda] [data-test=adv-shot]').trigger('click')
    await flushPromises()
    expect(page.service.callsTo('POST', '/api/riven/ocr')).toHaveLength(0)
  })

  it('saves an empty row by hand and sends nothing for an unchanged one', async () => {
    const { block, service, toasts } = await open({ answers: { 'POST /api/adv/stock': reply({ saved: 1 }) } })
    const row = () => block('tenet').findAll('[data-test=adv-row]')[0]
    await row().find('[data-test=adv-entry]').trigger('click')
    await row().find('[data-test=adv-done]').trigger('click')
    await flushPromises()
    expect(service.callsTo('POST', '/api/adv/stock')).toHaveLength(0)
    await row().find('[data-test=adv-entry]').trigger('click')
    await row().find('[data-test=adv-elem-cold]').trigger('click')
    await row().find('[data-test=adv-pct]').setValue('45.6')
    await row().find('[data-test=adv-done]').trigger('click')
    await flushPromises()
    expect(service.callsTo('POST', '/api/adv/stock').map((call) => call.body)).toEqual([
      { vendor: 'tenet', win: expect.any(Number), entries: [{ weapon_en: 'Tenet Agendus', elem: 'cold', pct: 46 }] },
    ])
    expect(toasts.text).toBe('已上报本行加成')
  })

  it("loads both vendors' stock again when the Coda period turns", async () => {
    const { service } = await open()
    expect(service.callsTo('GET', '/api/adv/stock')).toHaveLength(2)
    vi.setSystemTime(NOW + ADVERSARY_PERIOD_MS - 43_200_000)
    await vi.advanceTimersByTimeAsync(1000)
    expect(service.sent().filter((call) => call.startsWith('GET /api/adv/stock'))).toEqual([
      'GET /api/adv/stock?vendor=tenet',
      'GET /api/adv/stock?vendor=coda',
      'GET /api/adv/stock?vendor=tenet',
      'GET /api/adv/stock?vendor=coda',
    ])
  })

  it('sends a flag with its note and closes the form on a refusal', async () => {
    const { block, service, toasts } = await open({
      coda: [entry('Coda Pox')],
      answers: { 'POST /api/adv/flag': reply({ code: 'ADV_FLAG_TWICE', error: '你已提交过异议' }, 409) },
    })
    await block('coda').find('[data-test=adv-flag-toggle]').trigger('click')
    const panel = () => block('coda').find('[data-test=adv-flag-panel]')
    await panel()
      .findAll('button')
      .find((button) => button.text() === '异议')!
      .trigger('click')
    await panel().find('input').setValue('  数值不对 ')
    await panel()
      .findAll('button')
      .find((button) => button.text() === '提交')!
      .trigger('click')
    await flushPromises()
    expect(service.callsTo('POST', '/api/adv/flag').map((call) => call.body)).toEqual([{ stockId: 's-Coda Pox', note: '数值不对' }])
    expect(toasts).toMatchObject({ text: '你已提交过异议', kind: 'error' })
    expect(panel().find('input').exists()).toBe(false)
  })
})
