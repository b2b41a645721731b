// Two players' reward pool against the real service in real browsers: the party's chances
// while relics are entered, the host's recommendation mode reordering both pools, and the
// final pool of the drops taken with its pick.
import type { Page } from 'playwright-core'
import { beforeAll, expect, it } from 'vitest'
import { chooseRelic, createRoom, joinRoom, roomPlayers } from './support/room_players'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
const signedIn = roomPlayers(stage, 'pool-secret')
// Rewards of 古纪 A1 in the seeded relic table.
const FORMA = 'Forma 蓝图'
const BRATON = '布莱顿 Prime 枪管'

const cells = async (page: Page, test: string) => (await page.locator(`[data-test=${test}]`).allTextContents()).map((text) => text.trim())
const numbers = async (page: Page, test: string) => (await cells(page, test)).map((text) => Number.parseFloat(text) || 0)
// What one player does reaches the other over the room's stream, and a page's first view
// waits for its data loads: on a busy machine either takes more than a second.
const ARRIVES = { timeout: 15_000 }
const descending = (values: number[]) => values.every((value, i) => i === 0 || values[i - 1] >= value)

async function reportDrop(page: Page, name: string): Promise<void> {
  await page.locator('[data-test=drops]').getByRole('button', { name, exact: true }).click()
  await page.locator('.wf-dialog').getByRole('button', { name: '确认出货' }).click()
}

let host: Page
let guest: Page

beforeAll(async () => {
  host = (await signedIn('Pool_Host')).page
  guest = (await signedIn('Pool_Guest')).page
})

it('two members see the party pool, the host switches it to ducats, and the final pool keeps the two drops with one pick', async () => {
  const code = await createRoom(stage, host, '奖池车')
  await joinRoom(stage, guest, code)
  await expect.poll(() => cells(host, 'pool-status'), ARRIVES).toEqual(['等待加入核桃'])

  await chooseRelic(host, 'A1')
  await chooseRelic(guest, 'A1')
  for (const page of [host, guest]) {
    await expect.poll(() => cells(page, 'pool-joined'), ARRIVES).toEqual(['2 / 4'])
    await expect.poll(() => page.locator('[data-test=pool-row]').count(), ARRIVES).toBe(6)
    // Two intact A1s: a common reward of 25.33% comes up with 1 - 0.7467² = 44.2%.
    expect(await cells(page, 'pool-chance')).toContain('44.2%')
    for (const chance of await cells(page, 'pool-chance')) expect(chance).toMatch(/^\d+\.\d+%$/)
    expect((await cells(page, 'pool-status'))[0]).toMatch(/^理论奖励池 · 已录入出货 0\/2/)
    expect(descending(await numbers(page, 'pool-price'))).toBe(true)
  }
  const byPrice = await cells(guest, 'pool-name')

  await host.getByLabel('推荐规则').selectOption('ducats')
  for (const page of [host, guest]) {
    await expect.poll(async () => descending(await numbers(page, 'pool-ducats')), ARRIVES).toBe(true)
    await expect.poll(() => cells(page, 'pool-name'), ARRIVES).not.toEqual(byPrice)
  }

  await host.locator('[data-test=round-continue]').click()
  await expect.poll(() => guest.locator('[data-test=round-phase]').textContent(), ARRIVES).toMatch(/^第 1 轮 · 进行中/)
  await reportDrop(guest, BRATON)
  await reportDrop(host, FORMA)
  await expect.poll(() => host.locator('[data-test=round-phase]').textContent(), ARRIVES).toBe('第 1 轮 · 已结算')

  for (const page of [host, guest]) {
    await expect.poll(() => cells(page, 'pool-name').then((names) => [...names].sort()), ARRIVES).toEqual([BRATON, FORMA].sort())
    expect(await cells(page, 'pool-chance')).toEqual(['已出货', '已出货'])
    expect(await page.locator('[data-test=pool-row][data-recommended]').count()).toBe(1)
    expect(await page.locator('[data-test=pool-row]').first().getAttribute('data-recommended')).toBe('true')
    expect(await cells(page, 'pool-flag')).toEqual(['推荐'])
    expect((await cells(page, 'pool-status'))[0]).toMatch(/^最终推荐 · 实际出货 2\/2/)
    expect(await cells(page, 'pool-pick')).toEqual([(await cells(page, 'pool-name'))[0]])
  }
})
