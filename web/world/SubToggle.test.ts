import { flushPromises, mount } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import { reply } from '../shell/bridge/fake_service'
import type { Subscription } from '../social/social_types'
import { loadWorld } from './world_test_support'
import './SubToggle.vue'

const sub = (kind: string, target: string, fields: Partial<Subscription> = {}): Subscription => ({
  kind,
  target,
  enabled: true,
  lead_min: null,
  notify_at_min: null,
  ...fields,
})

type ToggleProps = { kind: string; target?: string; label?: string; chip?: boolean; schedDef?: boolean }

async function toggle(props: ToggleProps, subs: Subscription[] = [], defaultAt: number | null = null, answer = reply({ ok: true })) {
  const page = await loadWorld({ answers: { 'PUT /api/me/subscriptions': answer, 'DELETE /api/me/subscriptions': answer } })
  page.social.subs = subs
  page.social.subDefaultAt = defaultAt
  const { default: SubToggle } = await import('./SubToggle.vue')
  const view = mount(SubToggle, { props, global: { plugins: [page.pinia] } })
  await view.trigger('click')
  await flushPromises()
  return { ...page, view, put: page.service.callsTo('PUT', '/api/me/subscriptions').map((call) => call.body) }
}

afterEach(() => {
  document.body.innerHTML = ''
})

describe('SubToggle', () => {
  it.each([
    [
      'the lead the world shares',
      [sub('cycle', 'cetus:night', { lead_min: 15 })],
      { kind: 'cycle', target: 'cetus:day', enabled: true, leadMin: 15 },
    ],
    [
      'the lead of its own world only',
      [
        sub('cycle', 'duviri:joy', { lead_min: 5 }),
        sub('cycle', 'duviri:fear', { lead_min: 10 }),
        sub('cycle', 'cetus:night', { lead_min: 30 }),
      ],
      { kind: 'cycle', target: 'cetus:day', enabled: true, leadMin: 30 },
    ],
    ['no lead without one', [sub('cycle', 'vallis:warm')], { kind: 'cycle', target: 'cetus:day', enabled: true }],
  ])('subscribing cetus:day sends %s', async (_, subs, body) => {
    const { put, social } = await toggle({ kind: 'cycle', target: 'cetus:day', chip: true, label: '进入白天' }, subs)
    expect(put).toEqual([body])
    expect(social.subscribed('cycle', 'cetus:day')).toBe(true)
  })

  it('sends no lead when the enabled phases of the world differ', async () => {
    const subs = [sub('cycle', 'cetus:night', { lead_min: 5 }), sub('cycle', 'cetus:x', { lead_min: 10 })]
    const { put } = await toggle({ kind: 'cycle', target: 'cetus:day' }, subs)
    expect(put).toEqual([{ kind: 'cycle', target: 'cetus:day', enabled: true }])
  })

  it.each([
    [null, 1410],
    [450, 450],
  ])('a daily subscription with the default time %s sends notifyAt %i', async (defaultAt, notifyAt) => {
    const { put, social } = await toggle({ kind: 'sortie', schedDef: true }, [], defaultAt)
    expect(put).toEqual([{ kind: 'sortie', target: '', enabled: true, notifyAt }])
    expect(social.subs).toEqual([sub('sortie', '', { notify_at_min: notifyAt })])
  })

  it('unsubscribes a held subscription and drops it from the store', async () => {
    const { service, social, view } = await toggle({ kind: 'baro' }, [sub('baro', '')])
    expect(service.callsTo('DELETE', '/api/me/subscriptions').map((call) => call.body)).toEqual([{ kind: 'baro', target: '' }])
    expect(social.subs).toEqual([])
    expect(view.text()).toBe('订阅')
  })

  it("shows the service's refusal and keeps the store as it was", async () => {
    const { social, toasts } = await toggle(
      { kind: 'fissure', target: 'x' },
      [],
      null,
      reply({ code: 'WORLD_BAD_TARGET', error: '订阅目标无效' }, 400),
    )
    expect(social.subs).toEqual([])
    expect(toasts).toMatchObject({ text: '订阅目标无效', kind: 'error' })
  })
})
