// A player's inventory against the real service in a real browser: an item added through the
// service shows on "/inventory" with its quantity; a step and a delete reach the service and
// stay after a reload.
import type { Page } from 'playwright-core'
import { afterAll, beforeAll, expect, it } from 'vitest'
import type { OpenBrowser } from './support/browser'
import { signedInBrowser } from './support/signed_in_browser'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
// A reward of 古纪 A1 in the seeded relic table.
const FORMA = 'Forma 蓝图'

let browser: OpenBrowser
let page: Page

beforeAll(async () => {
  browser = await signedInBrowser(stage.service, 'Stash_Keeper', 'stash-secret')
  page = browser.page
})

afterAll(async () => {
  await browser.close()
})

const card = () => page.locator(`[data-test=inventory-card][data-name="${FORMA}"]`)
const quantity = () => card().locator('input[aria-label=数量]').inputValue()

it('an item added through the service shows ×1, steps and leaves', async () => {
  const added = await page.evaluate(async (name) => {
    const answer = await fetch('/api/inventory/items/adjust', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ name, delta: 1 }),
    })
    return { status: answer.status, body: (await answer.json()) as unknown }
  }, FORMA)
  expect(added).toEqual({ status: 200, body: { name: FORMA, qty: 1 } })

  await page.goto(`${stage.service.origin}/inventory`)
  await expect.poll(quantity).toBe('1')
  expect(await page.locator('[data-test=inventory-totals]').textContent()).toBe('共 1 种 · 合计 1 件')
  await page.locator('[data-test=batch-toggle]').click()
  expect(await card().locator('[data-test=card-qty]').textContent()).toBe('×1')
  await page.locator('[data-test=batch-toggle]').click()

  const stepped = page.waitForResponse((answer) => answer.url().endsWith('/api/inventory/items/adjust'))
  await card().getByRole('button', { name: '增加' }).click()
  expect((await stepped).status()).toBe(200)
  await page.reload()
  await expect.poll(quantity).toBe('2')

  await card().getByRole('button', { name: '删除' }).click()
  const removed = page.waitForResponse((answer) => answer.url().endsWith('/api/inventory/items') && answer.request().method() === 'DELETE')
  await card().getByRole('button', { name: '再次点击确认删除' }).click()
  expect((await removed).status()).toBe(200)
  await expect.poll(() => card().count()).toBe(0)
  await page.reload()
  await expect.poll(() => page.locator('.inv__empty').textContent()).toBe('仓库还是空的，先登记第一件物品吧')
})
