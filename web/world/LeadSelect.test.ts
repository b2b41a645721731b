import { flushPromises, mount } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import type { Subscription } from '../social/social_types'
import { reply } from '../shell/bridge/fake_service'
import { leadSelectState, MIXED } from './subs_rules'
import { loadWorld } from './world_test_support'
import './LeadSelect.vue'

const sub = (target: string, lead_min: number | null, notify_at_min: number | null = null, enabled = true): Subscription => ({
  kind: 'cycle',
  target,
  enabled,
  lead_min,
  notify_at_min,
})
const TARGETS = ['duviri:joy', 'duviri:fear', 'duviri:anger'].map((target) => ({ kind: 'cycle', target }))

describe('what the lead selector shows', () => {
  it.each([
    ['leads 5, 5 and 10', [sub('duviri:joy', 5), sub('duviri:fear', 5), sub('duviri:anger', 10)], MIXED, true],
    ['one shared preset', [sub('duviri:joy', 20), sub('duviri:fear', 20)], '20', false],
    ['one shared custom lead', [sub('duviri:joy', 7), sub('duviri:fear', 7)], 'custom', false],
    ['a shared daily time', [sub('duviri:joy', 5, 450), sub('duviri:fear', 10, 450)], 'daily', false],
    ['no lead: the default', [sub('duviri:joy', null)], '5', false],
    ['a disabled phase left out', [sub('duviri:joy', 10), sub('duviri:fear', 30, null, false)], '10', false],
    ['a single subscription is never mixed', [sub('duviri:joy', 10), sub('cetus:day', 30)], '10', false],
  ])('%s', (_, subs, value, mixed) => {
    const state = leadSelectState(subs, TARGETS, 5)
    expect([state.value, state.mixed]).toEqual([value, mixed])
  })
})

afterEach(() => {
  document.body.innerHTML = ''
})

async function openSelect(subs: Subscription[]) {
  const page = await loadWorld({ answers: { 'PUT /api/me/subscriptions': reply({ ok: true }) } })
  page.social.subs = subs
  const { default: LeadSelect } = await import('./LeadSelect.vue')
  const view = mount(LeadSelect, { props: { targets: TARGETS, def: 5 }, global: { plugins: [page.pinia] } })
  return { ...page, view }
}

describe('LeadSelect', () => {
  it('over phases with leads 5, 5 and 10 shows 各相位不同; the 20-minute preset sets all three', async () => {
    const { view, service, social, toasts } = await openSelect([sub('duviri:joy', 5), sub('duviri:fear', 5), sub('duviri:anger', 10)])
    const select = view.find('select')
    expect((select.element as HTMLSelectElement).selectedOptions[0].text).toBe('各相位不同')
    await select.setValue('20')
    await flushPromises()
    expect(service.callsTo('PUT', '/api/me/subscriptions').map((call) => call.body)).toEqual(
      TARGETS.map(({ target }) => ({ kind: 'cycle', target, enabled: true, leadMin: 20, notifyAt: null })),
    )
    expect(social.subs.map((s) => s.lead_min)).toEqual([20, 20, 20])
    expect(toasts).toMatchObject({ text: '提前量已设为 20 分钟', kind: 'success' })
    expect((view.find('select').element as HTMLSelectElement).selectedOptions[0].text).toBe('前 20 分钟')
  })

  it('applies a daily time and makes it the default', async () => {
    const { view, service, social, toasts } = await openSelect([sub('duviri:joy', 5)])
    await view.find('select').setValue('daily')
    await view.find('input[type=time]').setValue('07:30')
    await flushPromises()
    expect(service.callsTo('PUT', '/api/me/subscriptions').map((call) => call.body)).toEqual([
      { kind: 'cycle', target: 'duviri:joy', enabled: true, leadMin: null, notifyAt: 450 },
    ])
    expect(social.subDefaultAt).toBe(450)
    expect(toasts.text).toBe('定时提醒已设')
  })

  it.each([
    ['0', 0],
    ['721', 0],
    ['12', 1],
  ])('a custom lead of %s sends %i requests', async (typed, sent) => {
    const { view, service } = await openSelect([sub('duviri:joy', 5)])
    await view.find('select').setValue('custom')
    const field = view.find('input[type=number]')
    await field.setValue(typed)
    await field.trigger('keydown', { key: 'Enter' })
    await flushPromises()
    expect(service.callsTo('PUT', '/api/me/subscriptions')).toHaveLength(sent)
  })

  it('is not shown without an enabled subscription', async () => {
    const { view } = await openSelect([sub('duviri:joy', 5, null, false)])
    expect(view.find('select').exists()).toBe(false)
  })
})
