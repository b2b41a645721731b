import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import { fakeService, reply } from '../bridge/fake_service'
import { isFreshStart, subscriptionKindLabel, subscriptionLink } from './alive'
import { checkActiveSubscriptions, startAliveMarker } from './alive_marker'
import { useReleaseStore } from './release_check'
import SubActiveDialog from './SubActiveDialog.vue'

const NOW = new Date('2026-12-18T12:00:00.000Z').getTime()
const MIN = 60_000
const SUBS = [
  { kind: 'arb', title: '仲裁：防御', body: '赛德娜', link: '/hub' },
  { kind: 'mystery', title: '外链', body: '', link: 'https://example.com/x' },
  { kind: 'baro', title: '脚本', body: '', link: 'javascript:alert(1)' },
]

it.each([
  ['10 minutes ago', String(NOW - 10 * MIN), false],
  ['15 minutes ago', String(NOW - 15 * MIN), false],
  ['20 minutes ago', String(NOW - 20 * MIN), true],
  ['never', null, true],
  ['unreadable', 'x', true],
])('a last alive write %s makes a fresh start: %s', (_case, stored, fresh) => {
  expect(isFreshStart(stored, NOW)).toBe(fresh)
})

it.each([
  ['/hub', { route: '/hub' }],
  ['https://example.com/x', { external: 'https://example.com/x' }],
  ['javascript:alert(1)', null],
  ['//evil.example/x', null],
  ['/\\evil.example', null],
  ['file:///etc/passwd', null],
  ['', null],
])('a subscription link %j goes to %j', (link, target) => {
  expect(subscriptionLink(link)).toEqual(target)
})

it.each([
  ['arb', '仲裁'],
  ['announce', '公告'],
  ['mystery', 'mystery'],
])('kind %s reads %s', (kind, label) => {
  expect(subscriptionKindLabel(kind)).toBe(label)
})

describe('active subscriptions on start', () => {
  async function start(lastAliveAgoMs: number | null) {
    if (lastAliveAgoMs !== null) localStorage.setItem('wf-alive', String(NOW - lastAliveAgoMs))
    const service = fakeService({ 'GET /api/me/subscriptions/active': reply({ items: SUBS }) })
    vi.stubGlobal('fetch', service.fetch)
    const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: { template: '<p />' } }] })
    await router.push('/')
    mount(SubActiveDialog, { global: { plugins: [router] }, attachTo: document.body })
    startAliveMarker()
    checkActiveSubscriptions()
    await vi.advanceTimersByTimeAsync(2200)
    await flushPromises()
    return { service, router, dialog: () => document.querySelector('[role=dialog]') }
  }

  enableAutoUnmount(afterEach)
  beforeEach(() => {
    localStorage.clear()
    setActivePinia(createPinia())
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] })
    vi.setSystemTime(NOW)
  })
  afterEach(() => {
    vi.useRealTimers()
    vi.unstubAllGlobals()
  })

  it('a restart 10 minutes after the last alive write shows nothing and asks nothing', async () => {
    const page = await start(10 * MIN)
    expect(page.dialog()).toBeNull()
    expect(page.service.calls).toHaveLength(0)
    expect(localStorage.getItem('wf-alive')).toBe(String(NOW))
  })

  it('a restart 20 minutes after shows the active ones, linking only app paths and web addresses', async () => {
    const page = await start(20 * MIN)
    expect(page.dialog()?.textContent).toContain('SUBSCRIPTIONS ACTIVE · 3 项订阅正在命中')
    const rows = [...document.querySelectorAll('[data-test=active-sub]')]
    expect(rows.map((row) => row.querySelector('a') !== null)).toEqual([true, true, false])
    ;(rows[0].querySelector('a') as HTMLAnchorElement).click()
    await flushPromises()
    expect(page.router.currentRoute.value.fullPath).toBe('/hub')
    expect(page.dialog()).toBeNull()
  })

  it('waits for the update dialog to close first', async () => {
    setActivePinia(createPinia())
    useReleaseStore().offer({ version: '1.0.3' }, false)
    const page = await start(null)
    expect(page.dialog()).toBeNull()
    useReleaseStore().close()
    await flushPromises()
    expect(page.dialog()?.textContent).toContain('订阅进行中')
  })

  it('keeps the alive marker written every 30 s', async () => {
    await start(10 * MIN)
    await vi.advanceTimersByTimeAsync(30_000)
    expect(localStorage.getItem('wf-alive')).toBe(String(NOW + 30_000))
  })
})
