import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import BLOCKS from '../../../tests/wire/team_blocks.json'
import RECORD from '../../../tests/wire/team_moderation_mine.json'
import SESSIONS from '../../../tests/wire/auth_sessions.json'
import { fakeService, reply, type ServiceAnswer } from '../../shell/bridge/fake_service'
import { resetConfirm, settleConfirm } from '../../shell/kit/confirm'
import { resetToast, useToastState } from '../../shell/kit/toast'
import BlocksCard from './BlocksCard.vue'
import CreditCard from './CreditCard.vue'
import PasswordDialog from './PasswordDialog.vue'
import SessionsCard from './SessionsCard.vue'

function useService(answers: Record<string, ServiceAnswer>) {
  const service = fakeService({ 'GET /api/team/moderation/mine': reply(RECORD), ...answers })
  vi.stubGlobal('fetch', service.fetch)
  return service
}

const button = (text: string) =>
  [...document.querySelectorAll('button')].find((b) => b.textContent?.trim() === text) as HTMLButtonElement | undefined

async function confirmed() {
  await flushPromises()
  settleConfirm(true)
  await flushPromises()
}

enableAutoUnmount(afterEach)

beforeEach(() => {
  setActivePinia(createPinia())
  vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'setTimeout', 'clearTimeout'] })
})

afterEach(() => {
  resetToast()
  resetConfirm()
  vi.useRealTimers()
  vi.unstubAllGlobals()
  document.body.innerHTML = ''
})

describe('PasswordDialog', () => {
  async function openDialog(answers: Record<string, ServiceAnswer>) {
    const service = useService(answers)
    const view = mount(PasswordDialog, { props: { open: true, email: 'pilot@example.com' }, attachTo: document.body })
    await flushPromises()
    const field = (placeholder: string) => document.querySelector<HTMLInputElement>(`input[placeholder="${placeholder}"]`)!
    const fill = async (values: Record<string, string>) => {
      for (const [placeholder, value] of Object.entries(values)) {
        field(placeholder).value = value
        field(placeholder).dispatchEvent(new Event('input'))
      }
      await flushPromises()
    }
    const send = () => document.querySelector<HTMLButtonElement>('[data-test=send-code]')!
    const error = () => document.querySelector('[data-test=password-error]')?.textContent ?? ''
    return { service, view, field, fill, send, error }
  }

  it.each([
    [reply({ cooldownSec: 0 }), '60s 后重发', ''],
    [reply({ cooldownSec: 45 }), '45s 后重发', ''],
    [reply({ code: 'RATE_LIMITED', error: '操作太频繁', retryAfter: 37 }, 429), '37s 后重发', ''],
    [reply({ code: 'INTERNAL', error: '服务繁忙' }, 500), '发送验证码', '服务繁忙'],
  ])('a code request answered %j shows %s', async (answer, text, error) => {
    const dialog = await openDialog({ 'POST /api/auth/password/code': answer })
    dialog.send().click()
    await flushPromises()
    expect(dialog.send().textContent?.trim()).toBe(text)
    expect(dialog.error()).toBe(error)
  })

  it('counts down once a second and offers to send again', async () => {
    const dialog = await openDialog({ 'POST /api/auth/password/code': reply({ cooldownSec: 2 }) })
    dialog.send().click()
    await flushPromises()
    expect(document.body.textContent).toContain('验证码已发送，请查收邮箱（含垃圾邮件）')
    vi.advanceTimersByTime(1000)
    await flushPromises()
    expect(dialog.send().textContent?.trim()).toBe('1s 后重发')
    vi.advanceTimersByTime(1000)
    await flushPromises()
    expect(dialog.send().textContent?.trim()).toBe('重新发送')
    expect(dialog.send().disabled).toBe(false)
  })

  it('refuses a new password with a space before looking at the code', async () => {
    const dialog = await openDialog({})
    await dialog.fill({ 输入当前使用的密码: 'old-pass', '6–128 位字母、数字或符号': 'new pass', 再次输入新密码: 'new pass' })
    button('确认修改')!.click()
    await flushPromises()
    expect(dialog.error()).toBe('新密码需为 6 到 128 位字母、数字或符号')
    expect(dialog.service.callsTo('PUT', '/api/auth/password')).toEqual([])
  })

  it('sends the change and shows the done view', async () => {
    const dialog = await openDialog({ 'PUT /api/auth/password': reply({ ok: true }) })
    await dialog.fill({
      输入当前使用的密码: 'old-pass',
      '6 位数字': '123456',
      '6–128 位字母、数字或符号': 'new-pass!',
      再次输入新密码: 'new-pass!',
    })
    button('确认修改')!.click()
    await flushPromises()
    expect(dialog.error()).toBe('')
    expect(dialog.service.callsTo('PUT', '/api/auth/password').map((call) => call.body)).toEqual([
      { code: '123456', newPassword: 'new-pass!', oldPassword: 'old-pass' },
    ])
    expect(document.querySelector('[data-test=password-done]')?.textContent).toContain('其他设备的会话已被注销，需要重新登录。')
    expect(dialog.view.emitted('changed')).toHaveLength(1)
  })

  it('opening again clears the form and stops the cooldown', async () => {
    const dialog = await openDialog({ 'POST /api/auth/password/code': reply({ cooldownSec: 60 }) })
    await dialog.fill({ 输入当前使用的密码: 'old-pass' })
    dialog.send().click()
    await flushPromises()
    await dialog.view.setProps({ open: false })
    await dialog.view.setProps({ open: true })
    await flushPromises()
    expect(dialog.field('输入当前使用的密码').value).toBe('')
    expect(dialog.send().textContent?.trim()).toBe('发送验证码')
  })
})

describe('SessionsCard', () => {
  const sessions = (n: number) =>
    Array.from({ length: n }, (_, i) => ({ ...SESSIONS.sessions[0], id: `s${i}`, device: `设备 ${i}`, current: i === 0 }))

  it('eleven sessions make three pages; revoking the last row of page 3 moves to page 2', async () => {
    const service = useService({
      'GET /api/auth/sessions': reply({ sessions: sessions(11) }),
      'DELETE /api/auth/sessions/s10': reply({ ok: true }),
    })
    mount(SessionsCard, { attachTo: document.body })
    await flushPromises()
    expect(document.body.textContent).toContain('1 / 3 · 共 11 台')
    button('下一页')!.click()
    button('下一页')!.click()
    await flushPromises()
    expect([...document.querySelectorAll('[data-test=session-row]')].map((row) => row.querySelector('strong')?.textContent)).toEqual([
      '设备 10',
    ])
    button('撤销')!.click()
    await confirmed()
    expect(service.callsTo('DELETE', '/api/auth/sessions/s10')).toHaveLength(1)
    expect(document.body.textContent).toContain('2 / 2 · 共 10 台')
    expect(useToastState().text).toBe('会话已撤销')
  })

  it('revoking the others keeps this device', async () => {
    useService({
      'GET /api/auth/sessions': reply({ sessions: sessions(3) }),
      'POST /api/auth/sessions/revoke-others': reply({ revoked: 2 }),
    })
    mount(SessionsCard, { attachTo: document.body })
    await flushPromises()
    button('撤销其他会话（2）')!.click()
    await confirmed()
    expect(document.querySelectorAll('[data-test=session-row]')).toHaveLength(1)
    expect(document.body.textContent).toContain('本机')
    expect(useToastState().text).toBe('已撤销 2 个会话')
  })

  it('warns when the record saw a sign-in from another address', async () => {
    useService({
      'GET /api/auth/sessions': reply({ sessions: sessions(1) }),
      'GET /api/team/moderation/mine': reply({ ...RECORD, security: { ipChangedAt: '2026-12-17T12:00:00.000Z' } }),
    })
    mount(SessionsCard, { attachTo: document.body })
    await flushPromises()
    expect(document.body.textContent).toContain('检测到登录 IP 发生变化')
  })
})

describe('CreditCard', () => {
  it.each([
    [59, 'poor', '信誉偏低', false],
    [60, 'fair', '信誉稳健', false],
    [80, 'good', '信誉优秀', false],
    [100, 'good', '信誉优秀', true],
    [130, 'good', '信誉优秀', true],
  ])('a score of %i is %s', async (score, band, tone, full) => {
    useService({ 'GET /api/team/moderation/mine': reply({ ...RECORD, credit: { ...RECORD.credit, score } }) })
    mount(CreditCard, { attachTo: document.body })
    await flushPromises()
    const gauge = document.querySelector('[data-test=credit-gauge]')!
    expect(gauge.getAttribute('data-band')).toBe(band)
    expect(gauge.textContent).toContain(tone)
    expect(gauge.textContent?.includes('满额')).toBe(full)
    if (score >= 100) expect(document.querySelector('[data-test=gauge-fill]')?.getAttribute('stroke-dashoffset')).toBe('0')
  })

  it('a penalty with an appeal shows its status and no appeal form', async () => {
    useService({})
    mount(CreditCard, { attachTo: document.body })
    await flushPromises()
    const penalty = document.querySelector('[data-test=penalty]')!
    expect(penalty.querySelector('[data-test=appeal-status]')?.textContent).toContain('待审')
    expect(penalty.querySelector('textarea')).toBeNull()
  })

  it('an appeal of five characters is sent and marks the penalty pending', async () => {
    const service = useService({
      'GET /api/team/moderation/mine': reply({ ...RECORD, appeals: [] }),
      'POST /api/team/appeals': reply({ ok: true }),
    })
    mount(CreditCard, { attachTo: document.body })
    await flushPromises()
    const area = document.querySelector<HTMLTextAreaElement>('[data-test=penalty] textarea')!
    area.value = '四个字啊'
    area.dispatchEvent(new Event('input'))
    button('提交审核')!.click()
    await flushPromises()
    expect(useToastState().text).toBe('申诉理由至少 5 个字')
    area.value = '当时网络断线'
    area.dispatchEvent(new Event('input'))
    button('提交审核')!.click()
    await flushPromises()
    expect(service.callsTo('POST', '/api/team/appeals').map((call) => call.body)).toEqual([{ actionId: '1', reason: '当时网络断线' }])
    expect(document.querySelector('[data-test=appeal-status]')?.textContent).toContain('待审')
  })

  it('the full ledger pages by 20', async () => {
    const ledger = Array.from({ length: 41 }, (_, i) => ({ ...RECORD.credit.ledger[0], reason: `第 ${i + 1} 笔` }))
    useService({ 'GET /api/team/moderation/mine': reply({ ...RECORD, credit: { score: 70, ledger } }) })
    mount(CreditCard, { attachTo: document.body })
    await flushPromises()
    button('查看全部 41 笔明细')!.click()
    await flushPromises()
    const list = () => document.querySelector('[role=dialog]')!
    expect(list().textContent).toContain('共 41 条记录')
    expect(list().textContent).toContain('第 1 / 3 页')
    expect(list().querySelectorAll('[data-test=full-row]')).toHaveLength(20)
    expect(document.body.style.overflow).toBe('hidden')
  })
})

describe('BlocksCard', () => {
  async function openAdd(answers: Record<string, ServiceAnswer>) {
    const service = useService({ 'GET /api/friends/recent': reply({ items: [] }), ...answers })
    const card = mount(BlocksCard, { attachTo: document.body })
    await flushPromises()
    button('添加用户')!.click()
    await flushPromises()
    const paste = async (text: string) => {
      const field = document.querySelector<HTMLInputElement>('[data-test=block-id]')!
      field.value = text
      field.dispatchEvent(new Event('input'))
      await flushPromises()
      button('拉黑该用户')!.click()
      await flushPromises()
    }
    return { service, card, paste, error: () => document.querySelector('[data-test=block-error]')?.textContent ?? '' }
  }

  it.each(['12a', '0f8fad5b-d9cb-469f-a165-70867728950e', '9'.repeat(19)])('refuses %j as a player id', async (text) => {
    const page = await openAdd({ 'GET /api/team/blocks': reply(BLOCKS) })
    await page.paste(text)
    expect(page.error()).toBe('玩家 ID 格式不正确（应为数字 UID）')
    expect(page.service.callsTo('POST', '/api/team/blocks')).toEqual([])
  })

  it('blocking a user already on the list says so and leaves one row', async () => {
    const page = await openAdd({ 'GET /api/team/blocks': reply(BLOCKS), 'POST /api/team/blocks': reply({ ok: true, already: true }) })
    await page.paste(` ${BLOCKS.items[0].id} `)
    await confirmed()
    expect(page.service.callsTo('POST', '/api/team/blocks').map((call) => call.body)).toEqual([{ targetId: BLOCKS.items[0].id }])
    expect([useToastState().text, useToastState().kind]).toEqual(['该用户已在黑名单中', 'info'])
    expect(document.querySelectorAll('[data-test=block-row]')).toHaveLength(1)
    expect(page.card.emitted('update:count')?.at(-1)).toEqual([1])
  })
})
