// The price dictionary in Chromium against the real service: it lists the relic rewards of
// the real catalogue with the service's prices and asks the service's market figures for the
// rows it shows; a part hidden from the dialog leaves the list, survives a reload and comes
// back when restored.
import type { Page } from 'playwright-core'
import { expect, it } from 'vitest'
import { useBrowser } from './support/browser'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
const browser = useBrowser()

const names = (page: Page) => page.locator('[data-test=price-name]').allInnerTexts()

async function openPrices(page: Page): Promise<void> {
  await page.goto(`${stage.service.origin}/prices`)
  await expect.poll(() => page.locator('[data-test=price-card]').count(), { timeout: 20_000 }).toBe(60)
}

it('lists the real relic rewards of the catalogue with their prices and market figures', async () => {
  const { page } = browser
  const figures = page.waitForResponse((answer) => new URL(answer.url()).pathname === '/api/trade/stats')
  await openPrices(page)
  const answer = await figures
  expect(answer.status()).toBe(200)
  expect(Object.keys((await answer.json()).stats)).toHaveLength(60)

  const relics: { data: { rewards: { name: string }[] }[] } = await (await fetch(`${stage.service.origin}/api/relics`)).json()
  const rewards = new Set(relics.data.flatMap((relic) => relic.rewards.map((reward) => reward.name)))
  const shown = await names(page)
  expect(shown.every((name) => rewards.has(name))).toBe(true)
  const total = Number((await page.locator('[data-test=price-tab-prime]').innerText()).replace(/\D/g, ''))
  expect(total).toBeGreaterThan(60)
  expect(await page.locator('[data-test=price-shown]').innerText()).toBe(`已显示 60 / ${total} 项`)
  await expect
    .poll(async () => (await page.locator('[data-test=price-value]').allInnerTexts()).filter((text) => /^\d+(\.\d+)?p$/.test(text)).length)
    .toBeGreaterThan(30)

  const catalog: { items: { tags: string[] }[] } = await (await fetch(`${stage.service.origin}/api/market/catalog`)).json()
  const mods = catalog.items.filter((item) => item.tags.includes('mod')).length
  await page.locator('[data-test=price-tab-mod]').click()
  expect(await page.locator('[data-test=price-tab-mod]').innerText()).toBe(`MOD ${mods}`)
  await expect.poll(() => page.locator('[data-test=price-shown]').innerText()).toBe(`已显示 ${Math.min(60, mods)} / ${mods} 项`)
})

it('hides a part from the dialog and restores it', async () => {
  const { page } = browser
  await openPrices(page)
  const part = (await names(page))[0]
  await page.locator('[data-test=open-hidden]').click()
  const field = page.getByRole('textbox', { name: '要隐藏的部件名' })
  await field.fill(part)
  await page.locator('[data-test=hidden-suggestion]').first().waitFor()
  await field.press('ArrowDown')
  await field.press('Enter')
  await expect.poll(() => page.locator('[data-test=hidden-card]').allInnerTexts()).toEqual([expect.stringContaining(part)])
  await page.keyboard.press('Escape')
  await expect.poll(() => names(page)).not.toContain(part)

  // The hidden set lives in the browser: it holds after a reload.
  await openPrices(page)
  await page.getByRole('textbox', { name: '搜索物品名' }).fill(part)
  await expect.poll(() => page.locator('[data-test=price-empty]').innerText()).toContain(`「部件行情」里没有匹配「${part}」的物品`)

  await page.locator('[data-test=open-hidden]').click()
  await page.locator('[data-test=hidden-card]', { hasText: part }).click()
  await expect.poll(() => page.locator('[data-test=hidden-card]').count()).toBe(0)
  await page.keyboard.press('Escape')
  await expect.poll(() => names(page)).toContain(part)
})
