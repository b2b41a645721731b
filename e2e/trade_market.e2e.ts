// Two players in two browsers against the real service, whose clock the test moves: one posts
// a sell order, it turns public after its minute, the other claims two and copies the whisper,
// the first confirms, and the deal shows in the item's statistics, the seller's records and
// the seller's public page; then the buyer reports what is left of the order.
import type { Page } from 'playwright-core'
import { afterAll, beforeAll, expect, it } from 'vitest'
import type { OpenBrowser } from './support/browser'
import { signedInBrowser } from './support/signed_in_browser'
import { useStage } from './support/stage'
import { advanceServiceClock } from './support/test_clock'

const stage = useStage({ display: false, service: true, testClock: true })
const browsers: OpenBrowser[] = []
const SLUG = 'adaptation'

let seller: OpenBrowser
let buyer: OpenBrowser

async function onItem(page: Page): Promise<void> {
  await page.goto(`${stage.service.origin}/trade?item=${SLUG}`)
  await page.getByRole('tab', { name: '订单' }).waitFor()
}

const rows = (page: Page) => page.locator('[data-side=sell] [data-order]')
const toast = (page: Page) => page.locator('.wf-toast').allInnerTexts()

beforeAll(async () => {
  seller = await signedInBrowser(stage.service, 'Sam_Seller', 'trade-secret')
  buyer = await signedInBrowser(stage.service, 'Bea_Buyer', 'trade-secret')
  browsers.push(seller, buyer)
  await buyer.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: stage.service.origin })
})

afterAll(async () => {
  await Promise.all(browsers.map((browser) => browser.close()))
})

it('a sell order turns public, is claimed, confirmed and counted', async () => {
  const a = seller.page
  const b = buyer.page
  await onItem(a)
  await a.locator('.hero__post', { hasText: '挂卖单' }).click()
  const dialog = a.getByRole('dialog')
  await dialog.getByText('发布挂单', { exact: true }).first().waitFor()
  await dialog.getByRole('button', { name: '+1', exact: true }).click()
  await dialog.getByRole('button', { name: '+1', exact: true }).click()
  await dialog.locator('#post-plat').fill('20')
  await dialog.getByRole('button', { name: '发布挂单', exact: true }).click()
  await expect.poll(() => rows(a).count()).toBe(1)
  await expect.poll(() => rows(a).first().innerText()).toContain('同步中')

  // Pending: the buyer does not see it until the service's minute has passed.
  await onItem(b)
  await expect.poll(() => b.locator('[data-side=sell]').innerText()).toContain('暂无卖单')
  await advanceServiceClock(stage.service, 61_000)
  await onItem(b)
  await expect.poll(() => rows(b).count()).toBe(1)
  const row = rows(b).first()
  await expect.poll(() => row.innerText()).toContain('×3')

  await row.getByRole('button', { name: '认领', exact: true }).click()
  const claim = b.getByRole('dialog')
  await claim.getByRole('button', { name: '增加' }).click()
  await claim.getByRole('button', { name: /确认认领 ×2/ }).click()
  await expect.poll(() => toast(b)).toContainEqual(expect.stringContaining('已认领「'))
  await expect.poll(() => rows(b).first().locator('[data-claim]').count()).toBe(1)

  await rows(b).first().locator('[data-claim]').getByRole('button', { name: '复制游戏内私聊口令' }).click()
  const whisper = await b.evaluate(() => navigator.clipboard.readText())
  expect(whisper).toMatch(
    /^\/w Sam_Seller 你好！我在集市认领了你的挂单：「.+ 不限等级」x2，单价值 20 白金，共 40 白金；请问现在方便交易吗？\(.+\)$/,
  )

  // The seller's open page hears of the claim over its stream and shows it.
  await expect.poll(() => rows(a).first().locator('[data-claim]').count(), { timeout: 15_000 }).toBe(1)
  await rows(a).first().getByRole('button', { name: '确认这份成交' }).click()
  await expect.poll(() => toast(a)).toContainEqual(expect.stringContaining('已确认成交'))

  await a.getByRole('tab', { name: '统计' }).click()
  await expect.poll(() => a.locator('.stats').innerText()).toContain('1单')
  await expect.poll(() => a.locator('.stats').innerText()).toContain('卖单成交')
  // The one deal is charted in the middle of the plot, its price on the level line.
  await expect.poll(() => a.locator('.price-chart figcaption').innerText()).toContain('成交价历史波动 (最近 1 笔)')
  expect(
    await a.locator('.price-chart circle').evaluateAll((dots) => dots.map((dot) => [dot.getAttribute('cx'), dot.getAttribute('cy')])),
  ).toEqual([['280', '64']])

  await a.getByRole('button', { name: /我的交易/ }).click()
  await a.getByRole('button', { name: /成交记录/ }).click()
  await expect.poll(() => a.locator('[data-deal]').first().innerText()).toMatch(/我卖出[\s\S]*×2[\s\S]*40p[\s\S]*Bea_Buyer/)

  const id = await a.evaluate(async () => ((await (await fetch('/api/auth/me')).json()) as { user: { id: string } }).user.id)
  await a.goto(`${stage.service.origin}/user/${id}`)
  await expect.poll(() => a.locator('.trader__figures').innerText()).toMatch(/成交\s*1\s*笔/)
  await a.getByRole('button', { name: /成交记录/ }).click()
  await expect.poll(() => a.locator('[data-deal]').count()).toBe(1)
})

it('the buyer reports the rest of the order, a long text cut so that the whole report fits', async () => {
  const b = buyer.page
  await onItem(b)
  await rows(b).first().getByTitle('举报此挂单').click()
  const dialog = b.getByRole('dialog')
  await dialog.getByText('举报 · Sam_Seller').waitFor()
  await dialog.getByPlaceholder('描述发生了什么——时间、约定内容、对方言行').fill('拖'.repeat(500))
  await expect.poll(() => dialog.locator('[data-test=trade-report-room]').innerText()).toContain('提交时将截去')
  await dialog.getByRole('button', { name: '提交举报' }).click()
  await expect.poll(() => toast(b)).toContainEqual('举报已提交，管理员会尽快处理')
  const filed = await b.evaluate(async () => {
    const record = (await (await fetch('/api/team/moderation/mine')).json()) as { reports: { target_name: string }[] }
    return record.reports.map((report) => report.target_name)
  })
  expect(filed).toEqual(['Sam_Seller'])
})
