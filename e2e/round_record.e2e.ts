// Two users settle a round against the real service in real browsers: the room's record panel
// lists round 1, the host's pick stocked once reaches "/inventory" once, and "/record" counts it.
import type { Page } from 'playwright-core'
import { beforeAll, expect, it } from 'vitest'
import { chooseRelic, createRoom, joinRoom, roomPlayers } from './support/room_players'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
const signedIn = roomPlayers(stage, 'record-secret')
// Rewards of 古纪 A1 in the seeded relic table.
const FORMA = 'Forma 蓝图'
const BRATON = '布莱顿 Prime 枪管'

async function reportDrop(page: Page, name: string): Promise<void> {
  await page.locator('[data-test=drops]').getByRole('button', { name, exact: true }).click()
  await page.locator('.wf-dialog').getByRole('button', { name: '确认出货' }).click()
}

const dialogButton = (page: Page, name: string) => page.locator('.wf-dialog').getByRole('button', { name })

let host: Page
let guest: Page

beforeAll(async () => {
  host = (await signedIn('Record_Host')).page
  guest = (await signedIn('Record_Guest')).page
})

it('a settled round is recorded, a picked drop is stocked once and the run record counts it', async () => {
  const code = await createRoom(stage, host, '战绩车')
  await joinRoom(stage, guest, code)
  await expect.poll(() => host.locator('[data-test=seat-peer]').count()).toBe(1)
  await expect.poll(() => host.locator('[data-test=room-history]').textContent()).toContain('本轮结算后，这里会记录每轮出货')

  await chooseRelic(host, 'A1')
  await chooseRelic(guest, 'A1')
  await host.locator('[data-test=round-continue]').click()
  await expect.poll(() => guest.locator('[data-test=round-phase]').textContent()).toMatch(/^第 1 轮 · 进行中/)
  await reportDrop(guest, BRATON)
  await reportDrop(host, FORMA)
  await expect.poll(() => host.locator('[data-test=round-phase]').textContent()).toBe('第 1 轮 · 已结算')

  // Both members' panels list the round with both drops.
  for (const page of [host, guest]) {
    await expect.poll(() => page.locator('[data-test=history-round]').allTextContents()).toEqual([expect.stringContaining('第 1 轮')])
    await expect.poll(() => page.locator('[data-test=history-pick]').allTextContents()).toEqual(['未选', '未选'])
  }

  // The host picks the own drop; the guest's panel does not see it.
  await host.locator('[data-test=history-seat]', { hasText: FORMA }).click()
  await expect.poll(() => host.locator('[data-test=history-pick]').allTextContents()).toEqual(['已选', '未选'])
  await host.locator('[data-test=history-stock]').click()
  await dialogButton(host, '入库已选').click()
  await expect.poll(() => host.locator('[data-test=history-pick]').allTextContents()).toEqual(['已入库', '未选'])
  expect(await host.locator('[data-test=history-stock]').textContent()).toBe('已入库')
  expect(await host.locator('[data-test=history-stock]').isDisabled()).toBe(true)
  await guest.reload()
  await expect.poll(() => guest.locator('[data-test=history-pick]').allTextContents()).toEqual(['未选', '未选'])

  // A second stocking adds nothing.
  const again = await host.evaluate(async (room) => {
    const answer = await fetch(`/api/team/rooms/${room}/stock-mine`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: '{}',
    })
    return (await answer.json()) as unknown
  }, code)
  expect(again).toEqual({ count: 0 })

  await host.goto(`${stage.service.origin}/inventory`)
  const forma = host.locator(`[data-test=inventory-card][data-name="${FORMA}"]`)
  await expect.poll(() => forma.count()).toBe(1)
  expect(await forma.locator('input[aria-label=数量]').inputValue()).toBe('1')
  expect(await host.locator('[data-test=inventory-card]').count()).toBe(1)

  await host.goto(`${stage.service.origin}/record`)
  await expect.poll(() => host.locator('[data-test=kpi-rounds] b').textContent()).toBe('1')
  expect(await host.locator('[data-test=kpi-rooms] b').textContent()).toBe('1')
  const room = host.locator('[data-test=record-room]')
  expect(await room.locator('.record-room__name').textContent()).toBe('战绩车')
  expect(await room.locator('[data-test=room-pending]').count()).toBe(0)
  await room.locator('.record-room__row').click()
  await expect.poll(() => host.locator('[data-test=drop-action]').allTextContents()).toEqual(['已入库', '—'])
})
