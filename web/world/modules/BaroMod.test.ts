import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { loadWorld, mountAt, NOW, worldAnswer } from '../world_test_support'
import './BaroMod.vue'

const mods = Array.from({ length: 12 }, (_, n) => ({ 名称: `模组${n + 1}`, 类: 'MOD', 概率: 40 - n, 上次: '2026-11-01' }))
const relics = [{ 名称: '遗物一', 类: '遗物', 概率: 10 }]

async function open() {
  await loadWorld()
  const { default: BaroMod } = await import('./BaroMod.vue')
  const data = {
    active: false,
    状态: '途中',
    节点: '土星中继站',
    到达: new Date(NOW + 86_400_000).toISOString(),
    预测: { items: [...mods, ...relics], 下期: '' },
  }
  return mountAt(BaroMod, '/hub#/baro', { resp: worldAnswer(data) })
}

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, toFake: ['setTimeout', 'setInterval', 'clearTimeout', 'clearInterval', 'Date'] })
})

afterEach(() => {
  document.body.innerHTML = ''
  vi.useRealTimers()
})

const groupItems = (view: Awaited<ReturnType<typeof open>>['view']) =>
  view.findAll('[data-test=baro-group]').map((group) => group.findAll('[data-test=baro-forecast-item]').length)

describe('the trader forecast', () => {
  it('shows nine of a group of twelve with a toggle for all; a category switch collapses it again', async () => {
    const { view } = await open()
    expect(groupItems(view)).toEqual([1, 9])
    const toggle = view.find('[data-test=baro-group-toggle]')
    expect(toggle.text()).toBe('全部 12 项')
    await toggle.trigger('click')
    expect(groupItems(view)).toEqual([1, 12])
    expect(view.find('[data-test=baro-group-toggle]').text()).toBe('收起')
    const chips = view.findAll('details')[1].findAll('.mod-chip')
    await chips.find((chip) => chip.text().startsWith('MOD'))!.trigger('click')
    expect(groupItems(view)).toEqual([9])
  })

  it('counts down to the arrival in four parts', async () => {
    const { view } = await open()
    expect(view.find('.baro-countdown').attributes('aria-label')).toBe('距到达 1 天 0 小时 0 分')
    expect(view.text()).toContain('尚未到达')
  })
})
