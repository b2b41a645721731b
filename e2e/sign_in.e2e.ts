// Signing up and in with the application in Chromium against the real service: the guard
// sends a guest to the sign-in page, a new user registers, verifies with the code the
// service mailed, lands where the guard meant to go, and signs out again.
import { expect, it } from 'vitest'
import { useBrowser } from './support/browser'
import { mailedCode } from './support/outbox'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
const browser = useBrowser()

const signedInPath = () => new URL(browser.page.url()).pathname + new URL(browser.page.url()).search

it('sends a guest on a sign-in route to the sign-in page with where they were going', async () => {
  const { page } = browser
  await page.goto(`${stage.service.origin}/team/ABC123?tab=chat`)
  await page.waitForURL((url) => url.pathname === '/login')
  expect(new URL(page.url()).searchParams.get('next')).toBe('/team/ABC123?tab=chat')
  await expect.poll(() => page.locator('h1').first().textContent()).toBe('欢迎回来')
})

it('registers, verifies with the mailed code, lands on next and signs out', async () => {
  const { page } = browser
  const email = `pilot.${Date.now()}@example.com`
  await page.goto(`${stage.service.origin}/friends`)
  await page.waitForURL((url) => url.pathname === '/login')

  await page.getByRole('button', { name: '注册', exact: true }).click()
  await page.getByLabel('用户名（游戏 ID）').fill('Pilot_01')
  await page.getByLabel('邮箱', { exact: true }).fill(email)
  await page.getByLabel('设置密码').fill('s3cret!pass')
  await page.getByLabel('确认密码').fill('s3cret!pass')
  await page.getByRole('button', { name: '创建账号' }).click()
  await page.getByRole('button', { name: '同意并注册' }).click()

  await expect.poll(() => page.getByRole('status').textContent()).toBe('验证码已发送，请检查邮箱')
  expect(new URL(page.url()).searchParams.get('view')).toBe('verify')
  await expect.poll(() => page.getByRole('button', { name: /重新发送（\d+s）/ }).count()).toBe(1)

  await page.getByLabel('邮箱验证码').fill(await mailedCode(stage.service, email))
  await page.getByRole('button', { name: '完成验证' }).click()
  await page.waitForURL((url) => url.pathname === '/friends')
  expect(signedInPath()).toBe('/friends')

  // Signed in: the account button names the game ID; its menu signs out.
  await page.getByRole('button', { name: 'Pilot_01' }).click()
  await page.getByRole('menuitem', { name: '退出登录' }).click()
  await page.waitForURL((url) => url.pathname === '/login')
  const me = await page.evaluate(async () => (await fetch('/api/auth/me')).status)
  expect(me).toBe(401)
  await page.goto(`${stage.service.origin}/friends`)
  await page.waitForURL((url) => url.pathname === '/login')
})
