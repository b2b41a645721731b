import { flushPromises } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import { reply, type ServiceAnswer } from '../../shell/bridge/fake_service'
import { loadWorld, mountAt, worldAnswer } from '../world_test_support'
import './WeeklyMod.vue'

const DATA = { 剩余秒: 3600, lab: { 名称: '深层科研 · 第九周', 人数: 4, missions: [{ 任务类型: '生存', 变体名: '不稳定', 条件: [] }] } }

async function create(answer: ServiceAnswer) {
  const page = await loadWorld({ answers: { 'POST /api/team/rooms': answer } })
  const { default: WeeklyMod } = await import('./WeeklyMod.vue')
  const mounted = await mountAt(WeeklyMod, '/hub#/weekly', { resp: worldAnswer(DATA) })
  await mounted.view.find('[data-test=weekly-lab] .mod-action').trigger('click')
  await flushPromises()
  return { ...page, ...mounted }
}

afterEach(() => {
  document.body.innerHTML = ''
})

describe('the weekly room', () => {
  it('creates a public custom room of a type the room accepts and goes there', async () => {
    const { service, router, toasts } = await create(reply({ room: { code: 'ABC123' } }))
    expect(service.callsTo('POST', '/api/team/rooms').map((call) => call.body)).toEqual([
      { name: '深层科研 · 第', kind: 'custom', era: '深层科研 ·', isPublic: true, lockJoin: false },
    ])
    expect(router.currentRoute.value.path).toBe('/team/ABC123')
    expect(toasts).toMatchObject({ text: '已创建「深层科研 · 第」攻坚房', kind: 'success' })
  })

  it('goes back to the room the user is already in', async () => {
    const { router, toasts } = await create(reply({ code: 'ROOM_ALREADY_IN_ROOM', error: '你已在房间中', roomCode: 'ZZZ999' }, 409))
    expect(router.currentRoute.value.path).toBe('/team/ZZZ999')
    expect(toasts).toMatchObject({ text: '你已在房间中', kind: 'info' })
  })

  it('shows any other failure', async () => {
    const { router, toasts } = await create(reply({ code: 'ROOM_BAD_INPUT', error: '自定义类型最多 6 字' }, 400))
    expect(router.currentRoute.value.path).toBe('/hub')
    expect(toasts).toMatchObject({ text: '自定义类型最多 6 字', kind: 'error' })
  })
})
