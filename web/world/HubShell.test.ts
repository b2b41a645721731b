import { flushPromises } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { reply } from '../shell/bridge/fake_service'
import { loadWorld, mountAt, NOW, worldAnswer } from './world_test_support'
// Loaded once before any case, so that no case's time goes on its first transform.
import './HubShell.vue'
import './modules/CyclesMod.vue'
import './modules/FissuresMod.vue'

const CYCLES = worldAnswer({
  cycles: [
    {
      id: 'cetus',
      名称: '夜灵平原',
      状态: '白天',
      stateKey: 'day',
      phases: [
        { key: 'day', name: '白天', ms: 6_000_000 },
        { key: 'night', name: '夜晚', ms: 3_000_000 },
      ],
      expiry: new Date(NOW + 600_000).toISOString(),
    },
  ],
})
const FISSURES = worldAnswer([
  { id: 'f1', 名称: '赛德娜 Kappa', 任务类型: '歼灭', era: '古纪', 剩余秒: 20, expiry: new Date(NOW + 20_000).toISOString() },
])

async function openHub(path: string, answers = {}) {
  const page = await loadWorld({
    answers: { 'GET /api/world/cycles': reply(CYCLES), 'GET /api/world/fissures': reply(FISSURES), ...answers },
  })
  const { default: HubShell } = await import('./HubShell.vue')
  const mounted = await mountAt(HubShell, path)
  await vi.advanceTimersByTimeAsync(0)
  await flushPromises()
  return { ...page, ...mounted }
}

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, toFake: ['setTimeout', 'setInterval', 'clearTimeout', 'clearInterval', 'Date'] })
})

afterEach(() => {
  document.body.innerHTML = ''
  vi.useRealTimers()
})

describe('the deck', () => {
  it('shows cycles for a hash that names no module and rewrites the hash', async () => {
    const { router, view } = await openHub('/hub#/nothing')
    expect(router.currentRoute.value.hash).toBe('#/cycles')
    expect(view.find('[aria-current=page]').text()).toContain('世界周期')
    expect(view.find('h2').text()).toBe('世界周期')
    expect(view.find('[data-test=cycle-countdown]').text()).toBe('0:10:00')
    await vi.advanceTimersByTimeAsync(1000)
    expect(view.find('[data-test=cycle-countdown]').text()).toBe('0:09:59')
  })

  it('asks a module again 8 s after its soonest end, and the header says when', async () => {
    const { service, view } = await openHub('/hub#/fissures')
    expect(service.callsTo('GET', '/api/world/fissures')).toHaveLength(1)
    expect(view.find('[data-test=hub-age]').text()).toBe('刚刚')
    expect(view.find('[data-test=hub-next]').text()).toBe('0:28')
    await vi.advanceTimersByTimeAsync(27_000)
    expect(service.callsTo('GET', '/api/world/fissures')).toHaveLength(1)
    expect(view.find('[data-test=hub-age]').text()).toBe('27 秒前')
    await vi.advanceTimersByTimeAsync(1_000)
    expect(service.callsTo('GET', '/api/world/fissures')).toHaveLength(2)
  })

  it('shows a cached module at once when switched back within its heartbeat', async () => {
    const { service, view } = await openHub('/hub#/cycles')
    await view.find('[data-test=hub-nav-fissures]').trigger('click')
    await flushPromises()
    await view.find('[data-test=hub-nav-cycles]').trigger('click')
    await flushPromises()
    expect(view.find('[data-test=hub-loading]').exists()).toBe(false)
    expect(service.callsTo('GET', '/api/world/cycles')).toHaveLength(1)
  })

  it('prewarms the other modules one after another, without scheduling them', async () => {
    const { service } = await openHub('/hub#/cycles')
    await vi.advanceTimersByTimeAsync(600)
    expect(service.sent().filter((call) => call.startsWith('GET /api/world/') && !call.endsWith('/status'))).toEqual([
      'GET /api/world/cycles',
      'GET /api/world/fissures',
    ])
    await vi.advanceTimersByTimeAsync(320 * 12)
    expect(service.callsTo('GET', '/api/world/baro')).toHaveLength(1)
    expect(service.callsTo('GET', '/api/world/fissures')).toHaveLength(1)
    await vi.advanceTimersByTimeAsync(45_000)
    expect(service.callsTo('GET', '/api/world/fissures')).toHaveLength(1)
  })

  it('shows the stale banner over the view and reloads at once on 立即重连', async () => {
    const { service, view } = await openHub('/hub#/cycles', { 'GET /api/world/cycles': reply({ ...CYCLES, stale: true }) })
    expect(view.find('[data-test=hub-stale]').text()).toContain('数据稍旧 · 上游暂不可达，正在显示上次成功的缓存')
    expect(view.find('h2').text()).toBe('世界周期')
    await view.find('[data-test=hub-stale] button').trigger('click')
    await flushPromises()
    expect(service.callsTo('GET', '/api/world/cycles')).toHaveLength(2)
  })

  it('shows the failure with 重新加载 while a module has no answer', async () => {
    const { view } = await openHub('/hub#/cycles', { 'GET /api/world/cycles': reply({ status: 'ok' }) })
    expect(view.find('[data-test=hub-error]').text()).toContain('数据链响应异常')
    expect(view.find('[data-test=hub-error]').text()).toContain('重新加载')
  })

  it('lights the dots from the status and turns them off when it fails', async () => {
    let status = reply(worldAnswer({ 裂隙: 3, 希图斯: true, 奸商: { 状态: '已到达' } }))
    const { view } = await openHub('/hub#/cycles', { 'GET /api/world/status': () => status })
    expect(view.find('[data-test=hub-nav-fissures] [data-dot]').attributes('data-dot')).toBe('on')
    expect(view.find('[data-test=hub-nav-baro] [data-dot]').attributes('data-dot')).toBe('warn')
    status = reply({ code: 'X', error: 'down' }, 503)
    await vi.advanceTimersByTimeAsync(60_000)
    expect(view.find('[data-test=hub-nav-baro] [data-dot]').attributes('data-dot')).toBe('off')
  })

  it('loads nothing for the hash of a page it leaves for', async () => {
    const { router, service } = await openHub('/hub#/fissures')
    await router.push('/team')
    await flushPromises()
    expect(service.callsTo('GET', '/api/world/cycles')).toHaveLength(0)
  })

  it('stops its timers when the page goes', async () => {
    const { service, view } = await openHub('/hub#/fissures')
    view.unmount()
    await vi.advanceTimersByTimeAsync(120_000)
    expect(service.callsTo('GET', '/api/world/fissures')).toHaveLength(1)
    expect(service.callsTo('GET', '/api/world/status')).toHaveLength(1)
  })
})
