import { flushPromises, mount } from '@vue/test-utils'
import { expect, it, vi } from 'vitest'
import { useAuthStore } from '../../account/auth'
import { fakeService, reply, type ServiceAnswer } from '../../shell/bridge/fake_service'
import { staffUser, useConsoleCases } from '../admin_test_support'
import { useAdminToastState } from '../admin_toast'
import type { FeedbackItem } from '../admin_types'
import FeedbackSection from './FeedbackSection.vue'

const item = (fields: Partial<FeedbackItem>): FeedbackItem => ({
  id: '1',
  kind: 'bug',
  status: 'new',
  content: '按钮点不动',
  image: null,
  username: '小明',
  created_at: '2026-12-18T08:00:00+08:00',
  handler_name: null,
  handled_at: null,
  ...fields,
})
const ITEMS = [
  item({ id: '1', image: 'data:image/png;base64,iVBORw0KGgo=' }),
  item({ id: '2', kind: 'idea', image: 'https://tracker.invalid/pixel.png', username: '' }),
  item({ id: '3', status: 'resolved', handler_name: '客服甲' }),
]

async function openSection(answers: Record<string, ServiceAnswer> = {}) {
  const service = fakeService({
    'GET /api/admin/feedback': reply({ items: ITEMS }),
    'POST /api/admin/feedback/status': reply({ ok: true }),
    ...answers,
  })
  vi.stubGlobal('fetch', service.fetch)
  useAuthStore().user = { ...staffUser('support', ['review.view']), username: '审核员乙' }
  const view = mount(FeedbackSection, { attachTo: document.body })
  await flushPromises()
  return { service, view, cards: () => view.findAll('[data-test=feedback-card]') }
}

useConsoleCases()

it('opens on the new items and shows a screenshot only for a data image', async () => {
  const { view, cards } = await openSection()
  expect(cards()).toHaveLength(2)
  expect(cards()[0]!.get('img').attributes('src')).toBe('data:image/png;base64,iVBORw0KGgo=')
  expect(cards()[1]!.find('img').exists()).toBe(false)
  expect(cards()[1]!.text()).toContain('已注销用户')
  expect(view.findAll('.admin-chip').map((chip) => chip.text())).toEqual(['全部', '缺陷 · 1', '建议 · 1', '其他 · 0'])
})

it('marks an item, then brings it back to new without its handler', async () => {
  const { service, view, cards } = await openSection()
  await cards()[0]!
    .findAll('button')
    .find((button) => button.text() === '已处理')!
    .trigger('click')
  await flushPromises()
  expect(service.callsTo('POST', '/api/admin/feedback/status')[0]!.body).toEqual({ id: '1', status: 'resolved' })
  expect(useAdminToastState().text).toBe('已标记为已处理')
  expect(cards()).toHaveLength(1)
  await view
    .findAll('button')
    .find((button) => button.text().endsWith('已处理'))!
    .trigger('click')
  const marked = cards().find((card) => card.text().includes('审核员乙 标记'))!
  await marked
    .findAll('button')
    .find((button) => button.text() === '恢复待处理')!
    .trigger('click')
  await flushPromises()
  expect(useAdminToastState().text).toBe('已恢复待处理')
  expect(cards().some((card) => card.text().includes('审核员乙'))).toBe(false)
})

it('says a failed load inside the section and retries it', async () => {
  const { service, view } = await openSection({ 'GET /api/admin/feedback': reply({ error: '服务暂不可用' }, 500) })
  expect(view.get('.admin-failure').text()).toContain('服务暂不可用')
  service.routes['GET /api/admin/feedback'] = reply({ items: [] })
  await view.get('.admin-failure button').trigger('click')
  await flushPromises()
  expect(view.get('.admin-empty').text()).toBe('待处理反馈清零了')
})
