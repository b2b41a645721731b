// The personal centre in Chromium against the real service: one account signed in on two
// browsers (and by its verification); the first lists the sessions, changes its password with the code the service
// mailed, and the second is signed out at once while the first stays in.
import { afterAll, beforeAll, expect, it } from 'vitest'
import type { OpenBrowser } from './support/browser'
import { mailedCode, signUp } from './support/outbox'
import { signInBrowser } from './support/signed_in_browser'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
const browsers: OpenBrowser[] = []
const email = `centre.${Date.now()}@example.com`

let desk: OpenBrowser
let laptop: OpenBrowser

const meStatus = (browser: OpenBrowser) => browser.page.evaluate(async () => (await fetch('/api/auth/me')).status)

beforeAll(async () => {
  await signUp(stage.service, email, 'Centre_Pilot', 'first-secret')
  desk = await signInBrowser(stage.service, email, 'first-secret')
  laptop = await signInBrowser(stage.service, email, 'first-secret')
  browsers.push(desk, laptop)
})

afterAll(async () => {
  await Promise.all(browsers.map((browser) => browser.close()))
})

it('lists every session, this one marked', async () => {
  const { page } = desk
  await page.goto(`${stage.service.origin}/account`)
  // Verifying the address signed in too: three sessions.
  await page.locator('[data-test=session-row]').nth(2).waitFor()
  expect(await page.locator('[data-test=session-row]').count()).toBe(3)
  expect(await page.locator('[data-test=session-row]', { hasText: '本机' }).count()).toBe(1)
  expect(await page.getByRole('button', { name: '撤销其他会话（2）' }).count()).toBe(1)
  expect(await page.locator('[data-test=identity-card]').textContent()).toContain('Centre_Pilot')
})

it('changes the password with the mailed code and signs the other browser out', async () => {
  const { page } = desk
  await page.getByRole('button', { name: '修改登录密码' }).click()
  await page.getByPlaceholder('输入当前使用的密码').fill('first-secret')
  await page.getByRole('button', { name: '发送验证码' }).click()
  await expect.poll(() => page.locator('[data-test=send-code]').textContent()).toMatch(/^\s*\d+s 后重发\s*$/)
  await page.getByPlaceholder('6 位数字').fill(await mailedCode(stage.service, email))
  await page.getByPlaceholder('6–128 位字母、数字或符号').fill('second-secret')
  await page.getByPlaceholder('再次输入新密码').fill('second-secret')
  await page.getByRole('button', { name: '确认修改' }).click()

  await page.locator('[data-test=password-done]').waitFor()
  expect(await page.locator('[data-test=password-done]').textContent()).toContain('密码已修改')
  expect(await meStatus(laptop)).toBe(401)
  expect(await meStatus(desk)).toBe(200)

  await laptop.page.goto(`${stage.service.origin}/account`)
  await laptop.page.waitForURL((url) => url.pathname === '/login')
})
