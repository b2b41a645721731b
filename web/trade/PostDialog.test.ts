import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { fakeService, reply, type FakeService } from '../shell/bridge/fake_service'
import { resetToast, useToastState } from '../shell/kit/toast'
import PostDialog from './PostDialog.vue'
import { testCatalog, testOrder } from './trade_test_catalog'
import type { TradeOrder } from './trade_types'

let service: FakeService

function open(props: { editing?: TradeOrder | null; presetSlug?: string; presetDir?: 'sell' | 'buy' }) {
  service = fakeService({
    'GET /api/trade/tax': reply({ taxes: {} }),
    'GET /api/market/quotes': reply({ data: [] }),
    'PUT /api/trade/orders/7': reply(testOrder()),
    'POST /api/trade/orders': reply(testOrder()),
  })
  vi.stubGlobal('fetch', service.fetch)
  return mount(PostDialog, { props: { open: true, catalog: testCatalog(), ...props }, attachTo: document.body })
}
const button = (text: string) => [...document.body.querySelectorAll('button')].find((b) => b.textContent?.trim() === text)!
const writes = () => service.calls.filter((call) => call.method !== 'GET')

beforeEach(() => {
  setActivePinia(createPinia())
  resetToast()
})
afterEach(() => {
  document.body.innerHTML = ''
  vi.unstubAllGlobals()
})

describe('post dialog', () => {
  it('edits a claimed order by quantity and visibility only', async () => {
    const claimed = testOrder({
      status: 'matched',
      qty: 0,
      claims: [{ id: '3', takerName: '乙', qty: 5, matchedUntil: '2026-12-18T12:00:00.000Z', opt: null }],
    })
    const view = open({ editing: claimed, presetSlug: claimed.slug, presetDir: 'sell' })
    await flushPromises()
    expect(document.body.textContent).toContain('已有认领进行中——价格 / 物品 / 等级已锁定')
    expect(document.body.querySelector<HTMLInputElement>('#post-plat')!.disabled).toBe(true)
    button('+1').click()
    button('保存修改').click()
    await flushPromises()
    expect(writes().map((call) => [call.method, call.path, call.body])).toEqual([['PUT', '/api/trade/orders/7', { qty: 1, visible: true }]])
    expect(useToastState().text).toBe('挂单已更新——认领条款未动')
    expect(view.emitted('saved')).toHaveLength(1)
  })

  it('caps the quantity at 99 however often it is raised', async () => {
    open({ presetSlug: 'ember' })
    await flushPromises()
    for (let i = 0; i < 11; i++) button('+10').click()
    await flushPromises()
    expect(document.body.querySelector<HTMLInputElement>('input[aria-label=数量]')!.value).toBe('99')
  })

  it('posts a new platinum order for the preset item and says when it turns public', async () => {
    const view = open({ presetSlug: 'blind_rage', presetDir: 'buy' })
    await flushPromises()
    const plat = document.body.querySelector<HTMLInputElement>('#post-plat')!
    plat.value = '12.5'
    plat.dispatchEvent(new Event('input'))
    button('发布挂单').click()
    await flushPromises()
    expect(writes().map((call) => call.body)).toEqual([
      { slug: 'blind_rage', qty: 1, direction: 'buy', terms: { plat: 12.5, items: [] }, visible: true, subjectRank: null },
    ])
    expect(useToastState().text).toBe('挂单已提交——约 1 分钟后对全站可见')
    expect(view.emitted('close')).toHaveLength(1)
  })

  it('shows a refusal under the form and sends nothing', async () => {
    open({ presetSlug: 'blind_rage' })
    await flushPromises()
    button('发布挂单').click()
    await flushPromises()
    expect(writes()).toEqual([])
    expect(document.body.querySelector('[role=alert]')?.textContent).toBe('纯白金方案要填白金数量')
  })
})
