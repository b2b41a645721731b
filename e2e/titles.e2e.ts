// Titles against the real service in Chromium: a title granted to a player (set up in the
// database, as the administration console will do) is worn on "/titles", shows on the
// nameplates and stays worn after a reload.
import { execFileSync } from 'node:child_process'
import type { Page } from 'playwright-core'
import { afterAll, beforeAll, expect, it } from 'vitest'
import type { OpenBrowser } from './support/browser'
import { signedInBrowser } from './support/signed_in_browser'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
let browser: OpenBrowser
let page: Page

function grantTitles(username: string): void {
  const sql = `.timeout 5000
    INSERT INTO titles (id, display_name, color, created_at) VALUES (5, '老司机', '#ff8800', 0), (12, '欧皇', '#33aaff', 0), (30, '收藏家', '#00cc88', 0);
    INSERT INTO user_titles (user_id, title_id, granted_at) SELECT id, 5, 1 FROM users WHERE username = '${username}';
    INSERT INTO user_titles (user_id, title_id, granted_at) SELECT id, 12, 2 FROM users WHERE username = '${username}';`
  execFileSync('sqlite3', [stage.service.dbPath], { input: sql })
}

beforeAll(async () => {
  browser = await signedInBrowser(stage.service, 'Title_Bearer', 'title-secret')
  page = browser.page
  grantTitles('Title_Bearer')
})

afterAll(async () => {
  await browser.close()
})

it('wearing a title shows it on the nameplates, and it stays worn', async () => {
  await page.goto(`${stage.service.origin}/titles`)
  const tile = (name: string) => page.locator('[data-test=own-tile]', { hasText: name })
  await tile('老司机').waitFor()
  expect(await page.locator('[data-test=progress]').textContent()).toBe('67%')
  expect(await page.locator('[data-test=locked-tile]').textContent()).toContain('收藏家')

  await tile('老司机').click()
  await page.getByText('已佩戴「老司机」').waitFor()
  await page.mouse.move(0, 0)
  const plates = page.locator('[data-test=preview] [data-test=nameplate]')
  expect(await plates.allTextContents()).toEqual(Array(3).fill('Title_Bearer「老司机」'))
  expect(await plates.first().getAttribute('title')).toBe('Title_Bearer · 「老司机」')
  const colour = await plates
    .first()
    .locator('[data-test=nameplate-title]')
    .evaluate((el) => getComputedStyle(el).color)
  expect(colour).toBe('rgb(255, 136, 0)')

  await page.reload()
  await tile('老司机').waitFor()
  expect(await tile('老司机').textContent()).toContain('佩戴中')
  expect(await page.locator('[data-test=pedestal]').textContent()).toContain('「老司机」')
})
