// Two users in two browsers against the real service: a six-seat custom room where both chat
// both ways, and the host's mute-all that silences the other until it is lifted.
import type { Page } from 'playwright-core'
import { beforeAll, expect, it } from 'vitest'
import { roomPlayers } from './support/room_players'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
const signedIn = roomPlayers(stage, 'room-secret')

const texts = (page: Page) => page.locator('[data-test=chat-text]').allInnerTexts()

async function say(page: Page, text: string): Promise<void> {
  await page.locator('[data-test=chat-input]').fill(text)
  await page.locator('[data-test=chat-input]').press('Enter')
}

let host: Page
let guest: Page

beforeAll(async () => {
  host = (await signedIn('Chat_Host')).page
  guest = (await signedIn('Chat_Guest')).page
})

it('two users chat both ways in a six-seat custom room, and mute-all silences the other', async () => {
  await host.goto(`${stage.service.origin}/team`)
  await host.locator('[data-test=open-create]').click()
  await host.locator('[data-test=create-name]').fill('钢铁车')
  await host.locator('.team-choice', { hasText: '自定义' }).click()
  await host.locator('[data-test=create-custom-era]').fill('钢铁')
  await host.locator('.team-choice', { hasText: '6 人房' }).click()
  await host.locator('[data-test=create-submit]').click()
  await host.waitForURL((url) => /^\/team\/[A-Z0-9]{6}$/.test(url.pathname))
  const code = new URL(host.url()).pathname.slice('/team/'.length)
  await expect.poll(() => host.locator('[data-test=seat-empty]').count()).toBe(5)

  await guest.goto(`${stage.service.origin}/team/${code}`)
  await expect.poll(() => host.locator('[data-test=seat-peer]').count()).toBe(1)
  await expect.poll(() => guest.locator('[data-test=room-chat]').count()).toBe(1)

  await say(host, '大家好')
  await expect.poll(() => texts(guest)).toEqual(['大家好'])
  await say(guest, '人齐开车')
  await expect.poll(() => texts(host)).toEqual(['大家好', '人齐开车'])
  expect(await guest.locator('[data-test=chat-input]').inputValue()).toBe('')

  // The host turns on mute-all (after confirming); the guest's input closes with the reason.
  await host.locator('[data-test=chat-mute-all]').click()
  await host.locator('.wf-dialog').getByRole('button', { name: '开启禁言' }).click()
  const guestInput = guest.locator('[data-test=chat-input]')
  await expect.poll(() => guestInput.isDisabled()).toBe(true)
  expect(await guestInput.getAttribute('placeholder')).toBe('房主开启了全员禁言，暂时无法发言')
  await expect.poll(() => guest.locator('[data-test=chat-sys]').allInnerTexts()).toContain('房主开启了全员禁言')
  // Even a request sent past the page is refused by the service.
  const refused = await guest.evaluate(async (room) => {
    const answer = await fetch(`/api/team/rooms/${room}/messages`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ body: '偷偷说话' }),
    })
    return answer.status
  }, code)
  expect(refused).toBe(409)
  await say(host, '我先说')
  await expect.poll(() => texts(guest)).toEqual(['大家好', '人齐开车', '我先说'])

  // Lifted without a question; the guest speaks again.
  await host.locator('[data-test=chat-mute-all]').click()
  await expect.poll(() => guestInput.isDisabled()).toBe(false)
  await say(guest, '收到')
  await expect.poll(() => texts(host)).toEqual(['大家好', '人齐开车', '我先说', '收到'])
})
