import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { loadWorld, mountAt, NOW, worldAnswer } from '../world_test_support'
import './FissuresMod.vue'

const at = (s: number) => new Date(NOW + s * 1000).toISOString()
const FISSURES = [
  { id: 'a', 名称: '赛德娜 Kappa', 任务类型: '歼灭', era: '古纪', 风暴: true, 钢铁: true, 剩余秒: 2, expiry: at(2) },
  { id: 'b', 名称: '地球 E Prime', 任务类型: '生存', era: '中纪', 剩余秒: 300, expiry: at(300), activation: at(-300) },
]

async function open() {
  await loadWorld()
  const { default: FissuresMod } = await import('./FissuresMod.vue')
  return mountAt(FissuresMod, '/hub#/fissures', { resp: worldAnswer(FISSURES, { clientAt: new Date(NOW).toISOString() }) })
}

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, toFake: ['setTimeout', 'setInterval', 'clearTimeout', 'clearInterval', 'Date'] })
})

afterEach(() => {
  document.body.innerHTML = ''
  vi.useRealTimers()
})

describe('the fissure monitor', () => {
  it('drops a fissure at the clock tick after its end, before any reload', async () => {
    const { view } = await open()
    expect(view.findAll('[data-test=fissure-card]')).toHaveLength(2)
    expect(view.find('[data-test=mod-badge]').text()).toBe('2 个活跃')
    await vi.advanceTimersByTimeAsync(2000)
    expect(view.findAll('[data-test=fissure-card]').map((card) => card.text())).toEqual([expect.stringContaining('地球 E Prime')])
    expect(view.find('[data-test=mod-badge]').text()).toBe('1 个活跃')
  })

  it('opens the lobby with the room prefilled, the query encoded by the router', async () => {
    const { router, view } = await open()
    await view.find('[data-test=fissure-team]').trigger('click')
    await vi.advanceTimersByTimeAsync(0)
    expect(router.currentRoute.value.query).toEqual({ create: '古纪', kind: 'storm', name: '古纪钢铁风暴' })
    expect(router.currentRoute.value.fullPath).toContain(`name=${encodeURIComponent('古纪钢铁风暴')}`)
  })

  it('filters by kind and hides kinds without fissures', async () => {
    const { view } = await open()
    expect(view.find('[data-test=fissure-kind-normal]').exists()).toBe(true)
    await view.find('[data-test=fissure-kind-storm]').trigger('click')
    expect(view.findAll('[data-test=fissure-card]')).toHaveLength(1)
    expect(view.find('[data-test=fissure-tier-中纪]').exists()).toBe(false)
  })
})
