// The riven page in Chromium against the real service: a riven card the test draws is pasted
// with Ctrl+V, the service's text recognition reads it, the page fills the weapon and the four
// lines and grades them; a signed-in player then lists it on the market through the dialog.
import type { Page } from 'playwright-core'
import { afterAll, beforeAll, expect, it } from 'vitest'
import type { OpenBrowser } from './support/browser'
import { copyCardImage, RUBICO_CARD } from './support/riven_card'
import { signedInBrowser } from './support/signed_in_browser'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
let browser: OpenBrowser
let page: Page

beforeAll(async () => {
  browser = await signedInBrowser(stage.service, 'Riven_Seller', 'riven-secret')
  page = browser.page
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: stage.service.origin })
})

afterAll(async () => {
  await browser?.close()
})

const lines = () =>
  page
    .locator('[data-test=riven-line]')
    .evaluateAll((rows) =>
      rows.map((row) => [
        (row.querySelector('[data-test=riven-line-stat]') as HTMLInputElement).value,
        (row.querySelector('[data-test=riven-line-value]') as HTMLInputElement).value,
        row.querySelector('[data-test=riven-line-sign]')!.textContent!.trim(),
      ]),
    )

it('reads a pasted card through the service, grades it and lists it on the market', async () => {
  await page.goto(`${stage.service.origin}/riven`)
  await page.locator('[data-test=riven-page]').waitFor()
  await copyCardImage(page, RUBICO_CARD)
  const recognised = page.waitForResponse((answer) => new URL(answer.url()).pathname === '/api/riven/ocr')
  await page.locator('body').click({ position: { x: 5, y: 5 } })
  await page.keyboard.press('Control+V')
  expect((await recognised).status()).toBe(200)

  await expect.poll(() => page.locator('[data-test=riven-weapon-name]').textContent(), { timeout: 20_000 }).toBe('绝路')
  expect(await lines()).toEqual([
    ['射速', '45.2', '+'],
    ['暴击伤害', '88.1', '+'],
    ['多重射击', '63.4', '+'],
    ['变焦', '21.7', '−'],
  ])
  expect(await page.locator('[data-test=riven-grade]').textContent()).toMatch(/^(S\+|S|A|B|C|D)$/)
  expect(await page.locator('[data-test=riven-ocr-status]').textContent()).toMatch(/^识别到 4 条词条·绝路/)

  await page.locator('[data-test=riven-list]').click()
  await page.locator('[data-test=list-riven-polarity-naramon]').click()
  await page.locator('[data-test=list-riven-price]').fill('180')
  const listed = page.waitForResponse(
    (answer) => new URL(answer.url()).pathname === '/api/riven/listings' && answer.request().method() === 'POST',
  )
  await page.locator('[data-test=list-riven-submit]').click()
  const answer = await listed
  expect(answer.status()).toBe(200)
  expect(await answer.json()).toMatchObject({
    weaponSlug: 'rubico',
    weaponFamily: 'Rubico',
    polarity: 'naramon',
    price: 180,
    rank: 8,
    status: 'open',
  })
  await expect.poll(() => page.locator('[data-test=list-riven]').count()).toBe(0)
})
