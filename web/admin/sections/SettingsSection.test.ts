import { flushPromises, mount } from '@vue/test-utils'
import { expect, it, vi } from 'vitest'
import { fakeService, reply, type ServiceAnswer } from '../../shell/bridge/fake_service'
import { useConsoleCases } from '../admin_test_support'
import { useAdminToastState } from '../admin_toast'
import SettingsSection from './SettingsSection.vue'

const STORED = {
  smtpHost: 'smtp.corvel.local',
  smtpPort: 587,
  smtpUser: 'mail@corvel.local',
  smtpPassSet: true,
  smtpFrom: '',
  warframeSyncUrl: '',
}

async function openSection(answers: Record<string, ServiceAnswer> = {}) {
  const service = fakeService({
    'GET /api/admin/settings': reply(STORED),
    'GET /api/admin/aliases': reply({ aliases: [{ alias: '福马', target: 'forma blueprint' }] }),
    'PUT /api/admin/settings': reply({ ok: true }),
    'PUT /api/admin/aliases': (call) => reply({ count: (call.body as { aliases: unknown[] }).aliases.length }),
    ...answers,
  })
  vi.stubGlobal('fetch', service.fetch)
  const view = mount(SettingsSection, { attachTo: document.body })
  await flushPromises()
  const tab = async (label: string) => {
    await view
      .findAll('[role=tab]')
      .find((button) => button.text() === label)!
      .trigger('click')
  }
  return { service, view, tab }
}

useConsoleCases()

it('never fills the password, even from an answer that carries one, and sends an unreadable port as 465', async () => {
  const { service, view } = await openSection({ 'GET /api/admin/settings': reply({ ...STORED, smtpPass: 'leaked' }) })
  const password = view.get('input[autocomplete=new-password]').element as HTMLInputElement
  expect(password.value).toBe('')
  expect((view.get('[data-test=smtp-host]').element as HTMLInputElement).value).toBe('smtp.corvel.local')
  await view.get('[data-test=smtp-port]').setValue('abc')
  await view.get('[data-test=smtp-host]').setValue('  smtp.new.local ')
  await view.get('form').trigger('submit')
  await flushPromises()
  expect(service.callsTo('PUT', '/api/admin/settings')[0]!.body).toEqual({
    smtpHost: 'smtp.new.local',
    smtpPort: 465,
    smtpUser: 'mail@corvel.local',
    smtpPass: '',
    smtpFrom: '',
    warframeSyncUrl: '',
  })
  expect(useAdminToastState()).toMatchObject({ text: '设置已保存', kind: 'success' })
})

it('saves the dictionary without the lines it cannot read', async () => {
  const { service, view, tab } = await openSection()
  await tab('别名词典')
  expect((view.get('[data-test=alias-lines]').element as HTMLTextAreaElement).value).toBe('福马 = forma blueprint')
  await view.get('[data-test=alias-lines]').setValue('福马 = forma blueprint\n= 无名\n空 =\n\n反应炉 = orokin reactor = 金')
  await view.get('form').trigger('submit')
  await flushPromises()
  expect(service.callsTo('PUT', '/api/admin/aliases')[0]!.body).toEqual({
    aliases: [
      { alias: '福马', target: 'forma blueprint' },
      { alias: '反应炉', target: 'orokin reactor = 金' },
    ],
  })
  expect(useAdminToastState().text).toBe('别名词典已保存（2 条）')
})

it.each([
  ['synced', reply({ synced: true, count: 51 }), '战甲已同步（共 51 个）', 'success'],
  ['not synced', reply({ synced: false }), '未执行同步：请先保存「战甲同步地址」', 'error'],
  ['refused', reply({ error: '同步地址不在允许列表内' }, 400), '同步地址不在允许列表内', 'error'],
])('sync %s', async (_case, answer, text, kind) => {
  const { view, tab } = await openSection({ 'POST /api/admin/warframes/sync': answer })
  await tab('数据同步')
  await view.get('[data-test=sync-now]').trigger('click')
  await flushPromises()
  expect(useAdminToastState()).toMatchObject({ text, kind })
})

it('says a failed load with a retry that loads both again', async () => {
  const { service, view } = await openSection({ 'GET /api/admin/aliases': reply({ error: '词典读取失败' }, 500) })
  expect(view.get('.admin-failure').text()).toContain('词典读取失败')
  service.routes['GET /api/admin/aliases'] = reply({ aliases: [] })
  await view.get('.admin-failure button').trigger('click')
  await flushPromises()
  expect(service.callsTo('GET', '/api/admin/settings')).toHaveLength(2)
  expect(view.find('[data-test=smtp-host]').exists()).toBe(true)
})
