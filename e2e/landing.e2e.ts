// The landing page and the page for unknown paths, in Chromium against the real service: the
// sample shows a relic of the service's real drop table with the service's prices, and an
// unknown path shows the not-found page, whose button leads back to the landing page.
import { expect, it } from 'vitest'
import { useBrowser } from './support/browser'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
const browser = useBrowser()

it('shows a real relic with its rewards, chances and market prices', async () => {
  const { page } = browser
  await page.goto(`${stage.service.origin}/`)
  const footer = page.locator('[data-test="sample-footer"]')
  await expect.poll(() => footer.textContent(), { timeout: 20_000 }).toMatch(/^共 \d+ 项奖励/)
  const relic = (await page.locator('[data-test="sample-relic"]').textContent()) ?? ''
  expect(relic).toMatch(/^古纪 [A-Z]\d+$/)

  const answer = await (await fetch(`${stage.service.origin}/api/relics`)).json()
  const rewards: { name: string; nameEn: string; chances: Record<string, number> }[] = answer.data.find(
    (each: { name: string }) => each.name === relic,
  ).rewards
  const rows = page.locator('.sample__table tbody tr')
  expect(await rows.count()).toBe(rewards.length)
  const cells = await rows.evaluateAll((trs) => trs.map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent?.trim() ?? '')))
  expect(cells.map(([name]) => name).sort()).toEqual(rewards.map((reward) => reward.name || reward.nameEn).sort())
  // Rarest first, with the radiant chances of the drop table.
  expect(cells[0][1]).toBe('稀有')
  expect(cells.every(([, , chance]) => /^\d+\.\d+%$/.test(chance))).toBe(true)
  // Prices of the service's quotes: at least one, and the dearest row is marked.
  expect(cells.some(([, , , price]) => price !== '0p')).toBe(true)
  expect(await page.locator('.sample__row--top').count()).toBe(1)
})

it('shows the not-found page for an unknown path and leads back to the landing page', async () => {
  const { page } = browser
  await page.goto(`${stage.service.origin}/no/such/page`)
  await expect.poll(() => page.locator('h1').first().textContent()).toBe('这颗核桃不在仓库里')
  expect(await page.getByRole('img', { name: '错误码 404' }).textContent()).toBe('404')
  await page.getByRole('button', { name: '回大厅' }).click()
  await page.waitForURL((url) => url.pathname === '/')
  await expect.poll(() => page.locator('h1').first().textContent()).toBe('开核桃之前，先看清每一种可能。')
})
