// A player looks relics up against the real service and its seeded drop table: by code on the
// lookup page, by part on the part page (and into the inventory from there), and in a floating
// panel that keeps its place across a reload.
import { readFileSync } from 'node:fs'
import type { Page } from 'playwright-core'
import { afterAll, beforeAll, expect, it } from 'vitest'
import { formatChance, formatPlat } from '../web/relics/format'
import type { OpenBrowser } from './support/browser'
import { signedInBrowser } from './support/signed_in_browser'
import { useStage } from './support/stage'

interface SeedReward {
  name: string
  marketSlug: string
  rarity: string
  chances: Record<string, number>
}
interface SeedRelic {
  name: string
  rewards: SeedReward[]
}

const SEED: { relics: SeedRelic[] } = JSON.parse(readFileSync('build/seed/relic_seed.json', 'utf8'))
const A1 = SEED.relics.find((relic) => relic.name === '古纪 A1')!
const GOLD = A1.rewards.find((reward) => reward.rarity === '稀有')!
const ERAS = ['古纪', '前纪', '中纪', '后纪', '安魂', '先锋']

const stage = useStage({ display: false, service: true })
let browser: OpenBrowser
let page: Page

beforeAll(async () => {
  browser = await signedInBrowser(stage.service, 'Relic_Looker', 'relic-secret')
  page = browser.page
})

afterAll(async () => {
  await browser?.close()
})

const cells = (test: string) => page.locator(`[data-test=reward-row] [data-test=${test}]`).allInnerTexts()

async function quotedPrices(slugs: string[]): Promise<Map<string, number>> {
  const answer = await page.request.get(`${stage.service.origin}/api/market/quotes?slugs=${slugs.join(',')}`)
  const body = (await answer.json()) as { data: { slug: string; price: number }[] }
  return new Map(body.data.map((quote) => [quote.slug, quote.price]))
}

it('looks 古纪 A1 up by its code and shows the rare line at 10% when radiant', async () => {
  await page.goto(`${stage.service.origin}/lookup`)
  const input = page.locator('[data-test=lookup-input]')
  await input.fill('a1')
  await input.press('Enter')
  await expect.poll(() => page.locator('[data-test=lookup-selected]').innerText()).toContain('古纪 A1')
  await expect.poll(() => cells('reward-name').then((names) => [...names].sort())).toEqual(A1.rewards.map((reward) => reward.name).sort())

  // Rarest first at the intact refinement, each with its chance, the service's price and ducats.
  const names = await cells('reward-name')
  const byName = new Map(A1.rewards.map((reward) => [reward.name, reward]))
  expect(await cells('reward-chance')).toEqual(names.map((name) => formatChance(byName.get(name)!.chances['完整'])))
  const prices = await quotedPrices(A1.rewards.map((reward) => reward.marketSlug))
  expect(prices.get(GOLD.marketSlug)).toBeGreaterThan(0)
  await expect.poll(() => cells('reward-price')).toEqual(names.map((name) => formatPlat(prices.get(byName.get(name)!.marketSlug) ?? 0)))
  expect((await cells('reward-ducats')).every((text) => /^(\d+|—)\s/.test(text))).toBe(true)

  await page.locator('[data-test=refinement-光辉]').click()
  const gold = page.locator('[data-test=reward-row]', { hasText: GOLD.name })
  await expect.poll(() => gold.locator('[data-test=reward-chance]').innerText()).toBe('10.0%')
  await expect.poll(() => page.locator('[data-test=lookup-history]').innerText()).toContain('古纪 A1')
})

it('lists the relics of a part by era on the part page', async () => {
  const part = A1.rewards.find((reward) => reward.rarity === '罕见')!
  const dropping = SEED.relics.filter((relic) => relic.rewards.some((reward) => reward.name === part.name)).map((relic) => relic.name)
  await page.goto(`${stage.service.origin}/part/${encodeURIComponent(part.name)}`)
  await expect.poll(() => page.locator('[data-test=part-title]').innerText()).toContain(part.name)
  const relics = await page.locator('[data-test=source-relic]').allInnerTexts()
  expect([...relics].sort()).toEqual([...dropping].sort())
  const eras = await page
    .locator('[data-test=era-group]')
    .evaluateAll((groups) => groups.map((group) => group.querySelector('span')!.textContent))
  expect(eras).toEqual([...new Set(dropping.map((name) => name.split(' ')[0]))].sort((a, b) => ERAS.indexOf(a) - ERAS.indexOf(b)))

  // "加入库存" puts one of the part into the player's inventory.
  const added = page.waitForResponse((answer) => answer.url().endsWith('/api/inventory/items/adjust'))
  await page.locator('[data-test=part-add]').click()
  expect((await added).status()).toBe(200)
  await page.goto(`${stage.service.origin}/inventory`)
  const card = page.locator(`[data-test=inventory-card][data-name="${part.name}"]`)
  await expect.poll(() => card.locator('input[aria-label=数量]').inputValue()).toBe('1')
  await page.locator('[data-test=batch-toggle]').click()
  expect(await card.locator('[data-test=card-qty]').textContent()).toBe('×1')
})

it('keeps a dragged panel where it was dropped across a reload', async () => {
  const part = A1.rewards.find((reward) => reward.rarity === '罕见')!
  await page.goto(`${stage.service.origin}/part/${encodeURIComponent(part.name)}`)
  const panelsSaved = () =>
    page.waitForResponse((answer) => answer.url().endsWith('/api/profile/settings/lookupPanels') && answer.request().method() === 'PUT')
  const opened = panelsSaved()
  await page.locator('[data-test=source-relic]', { hasText: '古纪 A1' }).click()
  const panel = page.locator('[data-test=relic-panel]')
  await expect.poll(() => panel.count()).toBe(1)
  await opened
  const head = panel.locator('[data-test=relic-panel-head] h3')
  const start = (await head.boundingBox())!
  const saved = page.waitForResponse(
    (answer) => answer.url().endsWith('/api/profile/settings/lookupPanels') && answer.request().method() === 'PUT',
  )
  await page.mouse.move(start.x + 5, start.y + 5)
  await page.mouse.down()
  await page.mouse.move(start.x + 105, start.y + 65, { steps: 5 })
  await page.mouse.up()
  expect((await saved).status()).toBe(200)
  const dropped = (await panel.boundingBox())!

  await page.reload()
  await expect.poll(() => panel.count()).toBe(1)
  expect(await panel.getAttribute('aria-label')).toBe('古纪 A1 奖励')
  expect(await panel.boundingBox()).toEqual(dropped)
})
