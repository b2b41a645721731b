// The page for unknown paths, in Chromium against the real service: an unknown path shows the
// not-found page, whose button leads back to the landing page.
import { expect, it } from 'vitest'
import { useBrowser } from './support/browser'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
const browser = useBrowser()

it('shows the not-found page for an unknown path and leads back to the landing page', async () => {
  const { page } = browser
  await page.goto(`${stage.service.origin}/no/such/page`)
  await expect.poll(() => page.locator('h1').first().textContent()).toBe('这颗核桃不在仓库里')
  expect(await page.getByRole('img', { name: '错误码 404' }).textContent()).toBe('404')
  await page.getByRole('button', { name: '回大厅' }).click()
  await page.waitForURL((url) => url.pathname === '/')
  await expect.poll(() => page.locator('h1').first().textContent()).toBe('开核桃之前，先看清每一种可能。')
})
