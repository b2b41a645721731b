// Two players in two browsers against the real service: one asks the other to be friends by
// username, the other sees the request live and accepts; messages, a recall and the unread
// count travel over each one's own event stream, and signing out reaches the other side.
import type { Page } from 'playwright-core'
import { afterAll, beforeAll, expect, it } from 'vitest'
import type { OpenBrowser } from './support/browser'
import { signedInBrowser } from './support/signed_in_browser'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
const browsers: OpenBrowser[] = []

const AMY = 'Amy_Friend'
const BEN = 'Ben_Friend'

async function onFriendsPage(name: string): Promise<Page> {
  const browser = await signedInBrowser(stage.service, name, 'friend-secret')
  browsers.push(browser)
  await browser.page.goto(`${stage.service.origin}/friends`)
  await browser.page.locator('[data-test=friend-count]').waitFor()
  return browser.page
}

const rowOf = (page: Page, name: string) => page.locator('[data-test=friend-row]', { hasText: name })
const bubbles = (page: Page) => page.locator('[data-test=chat-bubble]').allInnerTexts()

async function send(page: Page, text: string): Promise<void> {
  await page.locator('[data-test=chat-input]').fill(text)
  await page.locator('[data-test=chat-input]').press('Enter')
  await expect.poll(() => bubbles(page)).toContain(text)
}

let amy: Page
let ben: Page

beforeAll(async () => {
  amy = await onFriendsPage(AMY)
  ben = await onFriendsPage(BEN)
})

afterAll(async () => {
  await Promise.all(browsers.map((browser) => browser.close()))
})

it('two players become friends and message each other live', async () => {
  await amy.locator('[data-test=open-add]').click()
  await amy.locator('[data-test=add-name]').fill(BEN.toLowerCase())
  await amy.locator('[data-test=add-name]').press('Enter')
  await expect.poll(() => amy.locator('[data-test=add-name]').count()).toBe(0)

  // The request reaches Ben's open page over his stream, without a reload.
  await expect.poll(() => ben.locator('[data-test=open-requests]').innerText()).toMatch(/待处理请求\s*1/)
  await ben.locator('[data-test=open-requests]').click()
  await ben.locator('[data-test=request-accept]').click()
  await expect.poll(() => rowOf(ben, AMY).count()).toBe(1)
  await ben.keyboard.press('Escape')
  await expect.poll(() => rowOf(amy, BEN).count()).toBe(1)
  await expect.poll(() => rowOf(ben, AMY).locator('[data-test=friend-status]').innerText()).toBe('在线')

  await rowOf(ben, AMY).locator('[data-test=friend-chat]').click()
  await rowOf(amy, BEN).locator('[data-test=friend-chat]').click()
  await ben.locator('[data-test=chat-panel]').waitFor()
  await amy.locator('[data-test=chat-panel]').waitFor()

  // Amy's message reaches Ben's open panel within a second of the service's answer.
  const answered = amy.waitForResponse((answer) => answer.url().endsWith('/messages') && answer.request().method() === 'POST')
  await send(amy, '今晚打核桃吗')
  await answered
  await expect.poll(() => bubbles(ben), { timeout: 1000 }).toContain('今晚打核桃吗')

  await amy.locator('[data-test=chat-bubble]', { hasText: '今晚打核桃吗' }).click({ button: 'right' })
  await amy.getByRole('menuitem', { name: '撤回' }).click()
  await expect.poll(() => ben.locator('[data-test=chat-recalled]').innerText()).toBe(`${AMY}撤回了一条消息`)

  // With Ben's panel closed, the next message counts on Amy's row instead.
  await ben.locator('[data-test=chat-panel] [aria-label=关闭]').click()
  await send(amy, '在吗')
  await expect.poll(() => rowOf(ben, AMY).locator('[data-test=friend-chat]').innerText()).toBe('1')

  // Amy signs out: her page closes its stream, the service sees the connection hang up at once
  // (not at the next keep-alive, 15 s later) and Ben's list shows her offline.
  await amy.locator('.account__button').click()
  await amy.getByRole('menuitem', { name: '退出登录' }).click()
  await expect.poll(() => rowOf(ben, AMY).locator('[data-test=friend-status]').innerText(), { timeout: 3_000 }).toMatch(/^(刚刚在线|离线)$/)
})
