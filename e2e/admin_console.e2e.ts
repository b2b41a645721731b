// The administration console against the real service in Chromium, with two players and the
// staff: B reports A from a room; the administrator sees the report on "/admin#/moderation" and
// bars A from creating rooms for 7 days; A sees it on "/account" and is refused a new room; A
// appeals and the administrator shortens it; an announcement published in the console shows in
// the players' bar; a player given the moderator role finds the sections outside it locked.
import type { Page } from 'playwright-core'
import { afterAll, beforeAll, expect, it } from 'vitest'
import type { OpenBrowser } from './support/browser'
import { createRoom, joinRoom, roomPlayers } from './support/room_players'
import { signInBrowser } from './support/signed_in_browser'
import { useStage } from './support/stage'

const ADMIN_PASSWORD = 'console-admin-secret'
const stage = useStage({ display: false, service: true, adminPassword: ADMIN_PASSWORD })
const signedIn = roomPlayers(stage, 'console-secret')

let breaker: Page
let reporter: Page
let newcomer: Page
let staff: OpenBrowser

beforeAll(async () => {
  breaker = (await signedIn('Rule_Breaker')).page
  reporter = (await signedIn('Fair_Player')).page
  newcomer = (await signedIn('New_Moderator')).page
  staff = await signInBrowser(stage.service, 'admin@corvel.local', ADMIN_PASSWORD)
})

afterAll(async () => {
  await staff?.close()
})

const toast = (page: Page) => page.locator('[data-test=admin-toast]')

async function openConsole(page: Page, hash: string): Promise<void> {
  await page.goto(`${stage.service.origin}/admin${hash}`)
  await page.locator('[data-test=admin-console]').waitFor()
}

async function penaltyEnd(page: Page): Promise<string> {
  await page.goto(`${stage.service.origin}/account`)
  const penalty = page.locator('[data-test=penalty]', { hasText: '禁建房' })
  await penalty.waitFor()
  return (await penalty.locator('.centre-row__meta').first().textContent()) ?? ''
}

it('a report filed from a room is decided in the console, and the penalty bars the player', async () => {
  const code = await createRoom(stage, reporter, '举报验证房')
  await joinRoom(stage, breaker, code)
  await expect.poll(() => reporter.locator('[data-test=seat-peer]').count()).toBe(1)

  await reporter.getByRole('button', { name: '成员操作：Rule_Breaker' }).click()
  await reporter.locator('[data-test=menu-report]').click()
  await reporter.locator('[data-test=report-category]').selectOption('fake_drop')
  await reporter.locator('[data-test=report-detail]').fill('报了出货但根本没有')
  await reporter.locator('[data-test=report-submit]').click()
  await reporter.getByText('举报已提交，等待人工审核').waitFor()

  await breaker.locator('[data-test=room-leave]').click()
  await breaker.locator('.wf-dialog').getByRole('button', { name: '离开房间' }).click()
  await breaker.waitForURL((url) => url.pathname === '/team')

  const { page } = staff
  await openConsole(page, '#/moderation')
  expect(await page.locator('[data-test=admin-pending-badge]').textContent()).toBe('1')
  const card = page.locator('[data-test=report-card]', { hasText: 'Rule_Breaker' })
  await card.waitFor()
  expect(await card.textContent()).toContain('举报人 Fair_Player')
  await card.click()
  const detail = page.locator('[data-test=report-detail]')
  expect(await detail.textContent()).toContain('报了出货但根本没有')
  await detail.locator('[data-test=decision-kind]').selectOption('room_create_ban')
  await detail.locator('[data-test=decision-days]').fill('7')
  await detail.locator('[data-test=decision-reason]').fill('虚假出货，扰乱组队')
  await detail.getByRole('button', { name: '确认处罚' }).click()
  await expect.poll(() => toast(page).textContent()).toBe('处罚已执行')
  await expect.poll(() => page.locator('[data-test=admin-pending-badge]').count()).toBe(0)

  // The penalties tab lists it as active.
  await page.locator('[data-test=tab-penalties]').click()
  expect(await page.locator('[data-test=penalty-card]', { hasText: 'Rule_Breaker' }).textContent()).toContain('生效中')

  expect(await penaltyEnd(breaker)).toMatch(/解除$/)
  expect(await breaker.locator('[data-test=penalty]').textContent()).toContain('虚假出货，扰乱组队')

  await breaker.goto(`${stage.service.origin}/team`)
  await breaker.locator('[data-test=open-create]').click()
  await breaker.locator('[data-test=create-name]').fill('想开新房')
  await breaker.locator('[data-test=create-submit]').click()
  await expect.poll(() => breaker.locator('[role=alert]').textContent()).toContain('你正处于「禁建房」处罚中')
  expect(new URL(breaker.url()).pathname).toBe('/team')
})

it('an appeal is reduced in the console and the player sees the earlier end', async () => {
  const before = await penaltyEnd(breaker)
  const penalty = breaker.locator('[data-test=penalty]', { hasText: '禁建房' })
  await penalty.locator('summary').click()
  await penalty.locator('textarea').fill('我确实出了货，只是截图晚了')
  await penalty.getByRole('button', { name: '提交审核' }).click()
  await expect.poll(() => penalty.locator('[data-test=appeal-status]').textContent()).toContain('待审')

  const { page } = staff
  await openConsole(page, '#/moderation?sub=appeals')
  const card = page.locator('[data-test=appeal-card]', { hasText: 'Rule_Breaker' })
  await card.click()
  const detail = page.locator('[data-test=appeal-detail]')
  expect(await detail.textContent()).toContain('我确实出了货，只是截图晚了')
  await detail.locator('[data-test=reduce]').click()
  await expect.poll(() => toast(page).textContent()).toBe('减期请先填天数')
  await detail.locator('[data-test=appeal-days]').fill('3')
  await detail.locator('[data-test=reduce]').click()
  await expect.poll(() => toast(page).textContent()).toBe('申诉已复核')

  const after = await penaltyEnd(breaker)
  expect(after).not.toBe(before)
  expect(await breaker.locator('[data-test=appeal-status]').textContent()).toContain('已减期')
})

it('an announcement published in the console shows in the players\u2019 bar', async () => {
  const { page } = staff
  await openConsole(page, '#/announces')
  await page.locator('[data-test=announce-new]').click()
  await page.locator('[data-test=announce-title]').fill('周末维护通知')
  await page.locator('[data-test=announce-body]').fill('周六凌晨两点停服一小时。')
  await page.locator('[data-test=announce-save]').click()
  await expect.poll(() => toast(page).textContent()).toBe('公告已发布')

  await reporter.goto(`${stage.service.origin}/`)
  await expect.poll(() => reporter.locator('[data-test=announce-bar]').textContent()).toContain('周末维护通知')
})

it('a player given the moderator role finds the sections outside its permissions locked', async () => {
  const { page } = staff
  await openConsole(page, '#/users')
  await page.locator('[data-test=users-search]').fill('New_Moderator')
  await page.locator('[data-test=users-search]').press('Enter')
  await page.locator('[data-test=user-card]', { hasText: 'New_Moderator' }).click()
  await page.locator('[data-test=profile-role]').selectOption('moderator')
  await expect.poll(() => toast(page).textContent()).toBe('已保存')

  await openConsole(newcomer, '')
  expect(new URL(newcomer.url()).hash).toBe('#/overview')
  expect(await newcomer.locator('[data-test=admin-role]').textContent()).toBe('审核员')
  const locked = newcomer.locator('.admin-bar__link', { has: newcomer.locator('[data-test=admin-link-lock]') })
  await expect.poll(() => locked.allTextContents()).toEqual(['公告', '称号库', '设置'])
  await newcomer.locator('[data-test=admin-link-settings]').click()
  await expect.poll(() => newcomer.locator('[data-test=admin-locked]').textContent()).toContain('访问「设置」需要「系统设置」权限。')
  // The service refuses it too, whatever the page shows.
  const status = await newcomer.evaluate(async () => (await fetch('/api/admin/settings')).status)
  expect(status).toBe(403)
  await newcomer.locator('[data-test=admin-link-moderation]').click()
  await newcomer.locator('[data-test=reports-tab]').waitFor()
})
