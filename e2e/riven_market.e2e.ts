// Two players in two browsers against the real service: one lists a riven from the riven page
// (the dialog suggests a price band), it shows on the market's riven board, the other claims it
// and copies the whisper, the seller confirms delivery from the listing's link, and the deal is
// on both players' records.
import type { Page } from 'playwright-core'
import { afterAll, beforeAll, expect, it } from 'vitest'
import type { OpenBrowser } from './support/browser'
import { copyCardImage, RUBICO_CARD } from './support/riven_card'
import { signedInBrowser } from './support/signed_in_browser'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
const browsers: OpenBrowser[] = []
const BAND = /^\d+ ~ \d+p$/

let seller: OpenBrowser
let buyer: OpenBrowser

const toast = (page: Page) => page.locator('.wf-toast').allInnerTexts()
const card = (page: Page, id: string) => page.locator(`[data-listing="${id}"]`)

async function rivenBoard(page: Page): Promise<void> {
  await page.goto(`${stage.service.origin}/trade`)
  await page.getByRole('button', { name: '紫卡区', exact: true }).click()
  await page.getByText('紫卡市集', { exact: true }).waitFor()
}

/** Lists the pasted card on the riven page at 180p and answers the new listing's id. */
async function listFromRivenPage(page: Page): Promise<string> {
  await page.goto(`${stage.service.origin}/riven`)
  await page.locator('[data-test=riven-page]').waitFor()
  await copyCardImage(page, RUBICO_CARD)
  await page.locator('body').click({ position: { x: 5, y: 5 } })
  await page.keyboard.press('Control+V')
  await expect.poll(() => page.locator('[data-test=riven-weapon-name]').textContent(), { timeout: 20_000 }).toBe('绝路')

  await page.locator('[data-test=riven-list]').click()
  await expect.poll(() => page.locator('[data-test=list-riven-estimate] strong').textContent(), { timeout: 15_000 }).toMatch(BAND)
  await page.locator('[data-test=list-riven-polarity-naramon]').click()
  await page.locator('[data-test=list-riven-price]').fill('180')
  const listed = page.waitForResponse(
    (answer) => new URL(answer.url()).pathname === '/api/riven/listings' && answer.request().method() === 'POST',
  )
  await page.locator('[data-test=list-riven-submit]').click()
  const answer = await listed
  expect(answer.status()).toBe(200)
  return ((await answer.json()) as { id: string }).id
}

/** The riven deal rows of the player's own shelves: my trades, riven shelf, deals. */
async function rivenDealRows(page: Page) {
  await page.goto(`${stage.service.origin}/trade`)
  await page.getByRole('button', { name: /我的交易/ }).click()
  await page.locator('[data-shelf=rivens]').click()
  await page.locator('[data-sub=deals]').click()
  return page.locator('[data-deal=rubico]')
}

beforeAll(async () => {
  seller = await signedInBrowser(stage.service, 'Sam_Riven', 'riven-secret')
  buyer = await signedInBrowser(stage.service, 'Bea_Riven', 'riven-secret')
  browsers.push(seller, buyer)
  for (const browser of browsers) {
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: stage.service.origin })
  }
})

afterAll(async () => {
  await Promise.all(browsers.map((browser) => browser.close()))
})

it('a listed riven is claimed on the board, delivered and recorded for both players', async () => {
  const a = seller.page
  const b = buyer.page
  const id = await listFromRivenPage(a)

  await rivenBoard(a)
  await expect.poll(() => card(a, id).getAttribute('aria-label')).toBe('绝路 紫卡 180p')
  expect(await card(a, id).locator('footer').innerText()).toBe('我的挂单 · 点开管理')

  await rivenBoard(b)
  await card(b, id).getByRole('button', { name: '认领紫卡', exact: true }).click()
  const detail = b.getByRole('dialog')
  await detail.getByText('RIVEN MOD', { exact: true }).waitFor()
  // No other listing of the family is open, and the listing's own price must not count.
  await expect.poll(() => detail.locator('[data-test=riven-detail-estimate]').innerText(), { timeout: 15_000 }).toMatch(BAND)
  await detail.getByRole('button', { name: '认领这张卡（180p）', exact: true }).click()
  await expect.poll(() => toast(b)).toContainEqual('已认领「绝路 紫卡」——复制口令私聊 Sam_Riven 完成交易')
  await detail.getByRole('button', { name: '复制私聊口令', exact: true }).click()
  const whisper = await b.evaluate(() => navigator.clipboard.readText())
  expect(whisper).toMatch(
    /^\/w Sam_Riven 你好！集市紫卡区：我认领了你的紫卡挂单：「Rubico 紫卡」\+.+ · 极性 纳拉蒙 · 共 180 白金；请问现在方便交易吗？\(.+\)$/,
  )
  await expect.poll(() => card(b, id).locator('footer').innerText()).toBe('已被认领')

  // The seller opens the listing from its market link and confirms delivery.
  await a.goto(`${stage.service.origin}/trade?riven=${id}`)
  const own = a.getByRole('dialog')
  await expect.poll(() => own.innerText()).toContain('Bea_Riven')
  await own.getByRole('button', { name: '确认交付', exact: true }).click()
  await expect.poll(() => toast(a)).toContainEqual('已确认交付——紫卡交易完成')
  await expect.poll(() => card(a, id).count()).toBe(0)

  const sold = await rivenDealRows(a)
  await expect.poll(() => sold.count()).toBe(1)
  expect(await sold.innerText()).toMatch(/我卖出[\s\S]*绝路[\s\S]*180p[\s\S]*Bea_Riven/)
  const bought = await rivenDealRows(b)
  await expect.poll(() => bought.count()).toBe(1)
  expect(await bought.innerText()).toMatch(/我买入[\s\S]*绝路[\s\S]*180p[\s\S]*Sam_Riven/)
})
