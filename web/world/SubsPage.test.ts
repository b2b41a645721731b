import { flushPromises } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import { reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import { loadWorld, mountAt } from './world_test_support'
import './SubsPage.vue'

const FILTERS = {
  syndicates: [
    {
      id: 'ostron',
      名称: '希图斯',
      missions: [{ key: 'capture', label: '捕获' }],
      steel: true,
      rewards: [{ key: '赋能A', label: '赋能' }],
    },
    { id: 'vox', 名称: '索拉里斯之声' },
  ],
}

async function openSubs({ signedIn = true, role = 'user', put = reply({ ok: true }) as ServiceAnswer, subs = [] as unknown[] } = {}) {
  const page = await loadWorld({
    signedIn,
    role,
    answers: {
      'GET /api/me/subscriptions': reply({ subs, defaultAt: null }),
      'GET /api/world/bounty-filters': reply(FILTERS),
      'PUT /api/me/subscriptions': put,
    },
  })
  const { default: SubsPage } = await import('./SubsPage.vue')
  const mounted = await mountAt(SubsPage, '/subs')
  return { ...page, ...mounted }
}

afterEach(() => {
  document.body.innerHTML = ''
})

describe('the subscriptions page', () => {
  it('counts the enabled subscriptions and shows a user no test buttons', async () => {
    const subs = [
      { kind: 'baro', target: '', enabled: true, lead_min: 30, notify_at_min: null },
      { kind: 'bounty', target: 'ostron:s=1', enabled: false, lead_min: null, notify_at_min: null },
    ]
    const { view } = await openSubs({ subs })
    expect(view.find('[data-test=subs-count]').text()).toBe('1')
    expect(view.find('[data-test=test-notify]').exists()).toBe(false)
  })

  it('shows administrators a test button on every event and world card', async () => {
    const { view } = await openSubs({ role: 'admin' })
    expect(view.findAll('[data-test=test-notify]')).toHaveLength(12)
  })

  it('offers no bounty subscriptions signed out', async () => {
    const { view, service } = await openSubs({ signedIn: false })
    expect(view.find('[data-test=subs-bounty]').text()).toContain('登录后可按任务 / 条件 / 盟友 / 奖励订阅集团赏金')
    expect(service.callsTo('GET', '/api/world/bounty-filters')).toHaveLength(0)
  })

  it('adds a bounty rule from a draft, leaving vox out of the tabs', async () => {
    const { view, service, social, toasts } = await openSubs()
    expect(view.find('[data-test=bounty-tab-vox]').exists()).toBe(false)
    await view.find('[data-test=bounty-tab-ostron]').trigger('click')
    expect(view.find('[data-test=bounty-preview]').text()).toBe('勾维度后，这里会拼出通知时机')
    expect(view.find('[data-test=bounty-add]').attributes('disabled')).toBeDefined()
    await view
      .findAll('.bounty-draft .mod-chip')
      .find((chip) => chip.text() === '捕获')!
      .trigger('click')
    await view
      .findAll('.bounty-draft .mod-chip')
      .find((chip) => chip.text() === '钢铁之路')!
      .trigger('click')
    expect(view.find('[data-test=bounty-preview]').text()).toBe('出现「钢铁之路 + 捕获」的赏金时通知我')
    await view.find('[data-test=bounty-add]').trigger('click')
    await flushPromises()
    expect(service.callsTo('PUT', '/api/me/subscriptions').map((call) => call.body)).toEqual([
      { kind: 'bounty', target: 'ostron:m=capture,s=1', enabled: true },
    ])
    expect(social.subs.map((sub) => sub.target)).toEqual(['ostron:m=capture,s=1'])
    expect(toasts.text).toBe('已订阅 希图斯：钢铁之路 + 捕获')
    expect(view.findAll('[data-test=bounty-rule]').map((rule) => rule.text())).toEqual([expect.stringContaining('任务·捕获')])
  })

  it('takes a refused bounty rule back out', async () => {
    const { view, social, toasts } = await openSubs({ put: reply({ code: 'WORLD_TARGET_TOO_LONG', error: '目标过长' }, 400) })
    await view.find('[data-test=bounty-tab-ostron]').trigger('click')
    await view
      .findAll('.bounty-draft .mod-chip')
      .find((chip) => chip.text() === '捕获')!
      .trigger('click')
    await view.find('[data-test=bounty-add]').trigger('click')
    await flushPromises()
    expect(social.subs).toEqual([])
    expect(toasts).toMatchObject({ text: '目标过长', kind: 'error' })
  })
})
