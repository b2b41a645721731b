// The world hub and the subscriptions page in Chromium against the real service: the cycles
// count down on their own, a storm fissure opens the lobby's create dialog filled in, a module
// an administrator marks stale shows the stale banner, and a subscription holds across a reload.
import type { Page } from 'playwright-core'
import { afterAll, beforeAll, expect, it } from 'vitest'
import type { OpenBrowser } from './support/browser'
import { startService, type RunningService } from './support/service'
import { signedInBrowser } from './support/signed_in_browser'
import { useStage } from './support/stage'

useStage({ display: false })

const ADMIN_PASSWORD = 'world-admin-secret'
let service: RunningService
let player: OpenBrowser

beforeAll(async () => {
  service = await startService({ adminPassword: ADMIN_PASSWORD })
  player = await signedInBrowser(service, 'World_Watcher', 'world-secret')
})

afterAll(async () => {
  await player?.close()
  await service?.stop()
})

async function openModule(page: Page, key: string): Promise<void> {
  await page.goto(`${service.origin}/hub#/${key}`)
  await page.locator(`[data-test=hub-nav-${key}][aria-current=page]`).waitFor()
}

/** The administrator's session, as the sign-in form would make it. */
async function adminCookie(): Promise<string> {
  const answer = await fetch(`${service.origin}/api/auth/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Requested-With': 'fetch' },
    body: JSON.stringify({ email: 'admin@corvel.local', password: ADMIN_PASSWORD }),
  })
  expect(answer.status).toBe(200)
  return answer.headers
    .getSetCookie()
    .map((cookie) => cookie.split(';')[0])
    .join('; ')
}

it('shows the world cycles counting down on their own', async () => {
  const { page } = player
  await page.goto(`${service.origin}/hub`)
  await expect.poll(() => page.locator('h2').first().textContent(), { timeout: 20_000 }).toBe('世界周期')
  expect(new URL(page.url()).hash).toBe('#/cycles')
  const countdown = page.locator('[data-test=cycle-countdown]').first()
  const first = await countdown.innerText()
  expect(first).toMatch(/^\d+:\d{2}:\d{2}$/)
  await expect.poll(() => countdown.innerText(), { timeout: 5_000 }).not.toBe(first)
})

it("opens the lobby's create dialog filled in from a storm fissure", async () => {
  const { page } = player
  await openModule(page, 'fissures')
  await page.locator('[data-test=fissure-kind-storm]').click()
  const card = page.locator('[data-test=fissure-card]').first()
  const tier = await card.locator('.mod-tier').first().innerText()
  const steel = (await card.innerText()).includes('钢铁')
  await card.locator('[data-test=fissure-team]').click()
  await page.waitForURL((url) => url.pathname === '/team')
  const query = new URL(page.url()).searchParams
  expect([query.get('create'), query.get('kind')]).toEqual([tier === '未知' ? '' : tier, 'storm'])
  const name = page.locator('[data-test=create-name]')
  await expect.poll(() => name.inputValue()).toBe(`${tier === '未知' ? '' : tier}${steel ? '钢铁' : ''}风暴`)
  expect(await page.locator('.team-choice--active').first().innerText()).toContain('九重天')
})

it('shows a module an administrator marked stale with the stale banner', async () => {
  const marked = await fetch(`${service.origin}/api/admin/world/stale`, {
    method: 'PUT',
    headers: { 'Content-Type': 'application/json', 'X-Requested-With': 'fetch', Cookie: await adminCookie() },
    body: JSON.stringify({ module: 'sortie', stale: true }),
  })
  expect(marked.status).toBe(200)
  const { page } = player
  await openModule(page, 'sortie')
  await expect
    .poll(() => page.locator('[data-test=hub-stale]').innerText(), { timeout: 20_000 })
    .toContain('数据稍旧 · 上游暂不可达，正在显示上次成功的缓存')
})

it('keeps a subscription across a reload', async () => {
  const { page } = player
  await page.goto(`${service.origin}/subs`)
  const night = page.locator('[data-test="sub-cycle-cetus:night"]')
  await expect.poll(() => night.getAttribute('aria-pressed'), { timeout: 20_000 }).toBe('false')
  await night.click()
  await expect.poll(() => night.getAttribute('aria-pressed')).toBe('true')
  await page.reload()
  await expect.poll(() => page.locator('[data-test=subs-count]').innerText(), { timeout: 20_000 }).toBe('1')
  expect(await night.getAttribute('aria-pressed')).toBe('true')
})
