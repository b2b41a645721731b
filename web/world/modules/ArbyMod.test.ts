import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { loadWorld, mountAt, worldAnswer } from '../world_test_support'
import './ArbyMod.vue'

// Local noon, whatever the machine's zone.
const NOON = new Date(2026, 11, 17, 12, 20).getTime()
const hour = (h: number) => new Date(2026, 11, 17, h).toISOString()
const LIST = [
  { 时刻: hour(12), 节点名: '卡斯', 任务类型: '防御', 评级: 'A', 评源: '实测', 派系字: 'G' },
  { 时刻: hour(13), 节点名: '赫斯', 任务类型: '拦截', 评级: 'S', 评源: '实测', 派系字: 'C' },
  { 时刻: hour(20), 节点名: '西拉', 任务类型: '生存', 评级: 'A', 派系字: 'I' },
  { 时刻: hour(29), 节点名: '凌晨点', 任务类型: '生存', 派系字: 'I' },
]

async function open() {
  await loadWorld()
  const { default: ArbyMod } = await import('./ArbyMod.vue')
  return mountAt(ArbyMod, '/hub#/arbitration', { resp: worldAnswer({ list: LIST, now: { expiry: hour(13) } }) })
}

beforeEach(() => {
  vi.useFakeTimers({ now: NOON, toFake: ['setTimeout', 'setInterval', 'clearTimeout', 'clearInterval', 'Date'] })
})

afterEach(() => {
  document.body.innerHTML = ''
  vi.useRealTimers()
})

const nodes = (view: Awaited<ReturnType<typeof open>>['view']) =>
  view.findAll('[data-test=arby-row]').map((row) => row.find('.mod-copy').text())

describe('the arbitration schedule', () => {
  it("marks the current hour's row and the time of day of each row", async () => {
    const { view } = await open()
    const rows = view.findAll('[data-test=arby-row]')
    expect(rows.map((row) => row.attributes('data-now') === 'true')).toEqual([true, false, false, false])
    expect(rows.map((row) => row.find('[data-tod]').attributes('data-tod'))).toEqual(['day', 'day', 'night', 'dawn'])
    expect(view.find('[data-test=mod-badge]').text()).toBe('40:00 切换')
  })

  it('a double click on A shows only A, a second shows all again', async () => {
    const { view } = await open()
    await view.find('[data-test=arby-rating-A]').trigger('dblclick')
    expect(nodes(view)).toEqual(['卡斯', '西拉'])
    await view.find('[data-test=arby-rating-A]').trigger('dblclick')
    expect(nodes(view)).toEqual(['卡斯', '赫斯', '西拉', '凌晨点'])
  })
})
