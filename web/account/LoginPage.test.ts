import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter, type Router } from 'vue-router'
import REGISTERED from '../../tests/wire/auth_register.json'
import VERIFIED from '../../tests/wire/auth_verify.json'
import ME from '../../tests/wire/auth_me.json'
import UNVERIFIED from '../../tests/wire/auth_login_unverified.json'
import { fakeService, reply, type FakeService } from '../shell/bridge/fake_service'
import { resetConfirm, settleConfirm, useConfirmState } from '../shell/kit/confirm'
import { routes } from '../shell/start/routes'
import LoginPage from './LoginPage.vue'

let service: FakeService

beforeEach(() => {
  service = fakeService({
    'POST /api/auth/register': reply(REGISTERED),
    'POST /api/auth/verify': reply(VERIFIED),
    'GET /api/auth/me': reply(ME),
  })
  vi.stubGlobal('fetch', service.fetch)
})

const bodiesTo = (path: string) => service.callsTo('POST', path).map((call) => call.body)

afterEach(() => {
  resetConfirm()
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

async function loginPage(query = '') {
  setActivePinia(createPinia())
  const router: Router = createRouter({ history: createMemoryHistory(), routes })
  await router.push(`/login${query}`)
  const page = mount(LoginPage, { global: { plugins: [router] } })
  const field = (label: string) =>
    page
      .findAll('label')
      .find((l) => l.text().startsWith(label))!
      .get('input')
  const submit = async () => {
    await page.get('form').trigger('submit')
    await flushPromises()
  }
  const fillRegistration = async (username: string, email: string, password: string) => {
    await field('用户名').setValue(username)
    await field('邮箱').setValue(email)
    await field('设置密码').setValue(password)
    await field('确认密码').setValue(password)
  }
  return { page, router, field, submit, fillRegistration, banner: () => page.find('[role="status"]').text() }
}

// The service names the address that still waits for its code.
const NEEDS_VERIFICATION = reply({ ...UNVERIFIED, email: 'svc@x.y' }, 403)

describe('sign-in page', () => {
  it.each([
    ['?view=oops', '欢迎回来', ''],
    ['?view=reset&email=a', '设置新密码', 'a'],
    ['?view=verify&email=b@c.d', '验证邮箱', 'b@c.d'],
  ])('%s opens %s with the e-mail %j', async (query, title, email) => {
    const { page, field } = await loginPage(query)
    expect(page.get('h1').text()).toBe(title)
    expect((field('邮箱').element as HTMLInputElement).value).toBe(email)
  })

  it.each([
    ['login', NEEDS_VERIFICATION, 'svc@x.y', '请先完成邮箱验证'],
    ['forgot', NEEDS_VERIFICATION, 'typed@x.y', '该账号尚未完成邮箱验证'],
    ['register', NEEDS_VERIFICATION, 'typed@x.y', '该邮箱已注册，请完成邮箱验证'],
  ])('a %s answered with needsVerification moves to verify', async (view, answer, email, text) => {
    for (const path of ['login', 'forgot', 'register']) service.routes[`POST /api/auth/${path}`] = answer
    const { page, router, field, submit, banner, fillRegistration } = await loginPage(`?view=${view}&next=/friends`)
    if (view === 'register') await fillRegistration('pilot', ' typed@x.y ', 'secret')
    else await field(view === 'forgot' ? '注册邮箱' : '邮箱').setValue(' typed@x.y ')
    if (view === 'login') await field('密码').setValue('secret')
    await page.get('form').trigger('submit')
    if (view === 'register') {
      await vi.waitFor(() => expect(useConfirmState().title).toBe('用户条例'))
      settleConfirm(true)
    }
    await submit()
    expect(page.get('h1').text()).toBe('验证邮箱')
    expect(banner()).toBe(text)
    expect((field('邮箱').element as HTMLInputElement).value).toBe(email)
    expect(router.currentRoute.value.query).toEqual({ view: 'verify', next: '/friends' })
  })

  it('after registering, counts the resend down from 60 once a second', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] })
    const { page, submit, banner, fillRegistration } = await loginPage('?view=register')
    await fillRegistration('pilot_1', 'p@x.y', 'secret!')
    await page.get('form').trigger('submit')
    await vi.waitFor(() => expect(useConfirmState().open).toBe(true))
    settleConfirm(true)
    await submit()
    expect(banner()).toBe('验证码已发送，请检查邮箱')
    const resend = () => page.findAll('button').find((b) => b.text().startsWith('重新发送'))!
    expect(resend().text()).toBe('重新发送（60s）')
    expect(resend().attributes('disabled')).toBeDefined()
    vi.advanceTimersByTime(1000)
    await flushPromises()
    expect(resend().text()).toBe('重新发送（59s）')
    vi.advanceTimersByTime(59_000)
    await flushPromises()
    expect(resend().text()).toBe('重新发送')
    expect(bodiesTo('/api/auth/register')).toEqual([{ email: 'p@x.y', password: 'secret!', username: 'pilot_1' }])
  })

  it.each([
    ['12345', undefined],
    ['1234567', undefined],
    [' 123456 ', '123456'],
  ])('verify code %j is sent as %j', async (code, sentCode) => {
    const { field, submit, banner } = await loginPage('?view=verify&email=p@x.y')
    await field('邮箱验证码').setValue(code)
    await submit()
    expect(bodiesTo('/api/auth/verify')).toEqual(sentCode ? [{ email: 'p@x.y', code: sentCode }] : [])
    if (!sentCode) expect(banner()).toBe('请输入邮箱和 6 位验证码')
  })

  it('an address that is no address is refused before the terms open', async () => {
    // The confirmation is one per page module: none left open by an earlier case.
    settleConfirm(false)
    const { page, fillRegistration, banner } = await loginPage('?view=register')
    await fillRegistration('pilot', 'pilot.example.com', 'secret')
    await page.get('form').trigger('submit')
    await flushPromises()
    expect(banner()).toBe('邮箱格式不正确')
    expect(useConfirmState().open).toBe(false)
    expect(service.sent()).toEqual([])
  })

  it('after a reset the sign-in form holds the address just reset', async () => {
    service.routes['POST /api/auth/reset'] = reply({ ok: true })
    const { page, field, submit, banner } = await loginPage('?view=reset&email=p@x.y')
    await field('邮箱验证码').setValue('123456')
    await field('新密码').setValue('secret2')
    await field('确认新密码').setValue('secret2')
    await submit()
    expect(bodiesTo('/api/auth/reset')).toEqual([{ email: 'p@x.y', code: '123456', password: 'secret2' }])
    expect([page.get('h1').text(), banner()]).toEqual(['欢迎回来', '密码已更新，请使用新密码登录'])
    expect((field('邮箱').element as HTMLInputElement).value).toBe('p@x.y')
  })

  it('a declined terms dialog sends nothing', async () => {
    const { page, fillRegistration } = await loginPage('?view=register')
    await fillRegistration('pilot', 'p@x.y', 'secret')
    await page.get('form').trigger('submit')
    await vi.waitFor(() => expect(useConfirmState().open).toBe(true))
    settleConfirm(false)
    await flushPromises()
    expect(service.calls).toEqual([])
  })
})
