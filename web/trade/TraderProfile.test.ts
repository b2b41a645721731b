import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter, type Router } from 'vue-router'
import ALIASES from '../../tests/wire/aliases.json'
import AUTH_ME from '../../tests/wire/auth_me.json'
import CATALOG from '../../tests/wire/market_catalog.json'
import RELICS from '../../tests/wire/relics.json'
import REPORTED from '../../tests/wire/social_report.json'
import PROFILE from '../../tests/wire/trade_profile.json'
import { useAuthStore } from '../account/auth'
import { fakeService, reply, type FakeService } from '../shell/bridge/fake_service'
import { resetToast, useToastState } from '../shell/kit/toast'
import TraderProfile from './TraderProfile.vue'
import type { TradeFlake } from './trade_types'

const FLAKE: TradeFlake = {
  id: 'f-1',
  orderId: 'o-42',
  slug: 'adaptation',
  qty: 2,
  direction: 'buy',
  opt: null,
  taker: { id: '5', name: 'bea' },
  matchedAt: '2026-12-18T01:00:00.000Z',
  at: '2026-12-18T02:15:00.000Z',
}

let service: FakeService
let view: VueWrapper
let router: Router

async function openProfile() {
  service = fakeService({
    'GET /api/relics': reply(RELICS),
    'GET /api/aliases': reply(ALIASES),
    'GET /api/market/catalog': reply(CATALOG),
    'GET /api/user/sam': reply({ ...PROFILE, flakes: [FLAKE] }),
    'POST /api/team/reports': reply(REPORTED),
  })
  vi.stubGlobal('fetch', service.fetch)
  router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/user/:ident', component: TraderProfile },
      { path: '/login', name: 'login', component: { template: '<i />' } },
    ],
  })
  await router.push('/user/sam')
  view = mount(
    { template: '<router-view />' },
    { global: { plugins: [router], stubs: { PageShell: { template: '<div><slot /></div>' } } }, attachTo: document.body },
  )
  await flushPromises()
  await view.find('[data-shelf=flakes]').trigger('click')
}
const reportButton = () =>
  view
    .find('[data-flake]')
    .findAll('button')
    .find((button) => button.text() === '举报')

beforeEach(() => {
  setActivePinia(createPinia())
  resetToast()
})
afterEach(() => {
  view?.unmount()
  document.body.innerHTML = ''
  vi.unstubAllGlobals()
})

describe('trader page', () => {
  it('reports the claimer of a flake with its context from someone else page', async () => {
    useAuthStore().user = { ...AUTH_ME.user, id: '2' }
    await openProfile()
    await reportButton()!.trigger('click')
    await flushPromises()
    expect(document.body.textContent).toContain('举报 · bea')
    const text = document.querySelector('[data-test=trade-report-text]') as HTMLTextAreaElement
    text.value = '认领后一直不上线'
    text.dispatchEvent(new Event('input'))
    ;(document.querySelector('[data-test=trade-report-submit]') as HTMLElement).click()
    await flushPromises()
    expect(service.callsTo('POST', '/api/team/reports').map((call) => call.body)).toEqual([
      { targetId: '5', category: 'trade_scam', detail: '【认领失约·买单】adaptation ×2 · 认领后一直不上线' },
    ])
    expect(useToastState().text).toBe('举报已提交，管理员会尽快处理')
  })

  it.each([
    ['a guest', null],
    ['the owner of the page', '1'],
  ])('offers no flake report to %s', async (_, id) => {
    useAuthStore().user = id ? { ...AUTH_ME.user, id } : null
    await openProfile()
    expect(view.find('[data-flake]').text()).toContain('bea')
    expect(reportButton()).toBeUndefined()
  })
})
