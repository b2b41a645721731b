// Two users in two browsers against the real service: one creates a room in the lobby, the
// other joins by its code; each sees the other's relic, the round and the leave live over the
// room's event stream, and a reload in the middle of a round finds the same room.
import type { Page } from 'playwright-core'
import { beforeAll, expect, it } from 'vitest'
import { chooseRelic, createRoom, joinRoom, roomPlayers } from './support/room_players'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
const signedIn = roomPlayers(stage, 'room-secret')

const phase = (page: Page) => page.locator('[data-test=round-phase]').textContent()
// As the player reads it: the rendered text, laid out as the page shows it.
const peerRelic = (page: Page) => page.locator('[data-test=peer-relic]').innerText()

let host: Page
let guest: Page

beforeAll(async () => {
  host = (await signedIn('Host_One')).page
  guest = (await signedIn('Guest_Two')).page
})

it('two users meet in a room, see each other live, run a round and part', async () => {
  const code = await createRoom(stage, host, '光辉车')
  await expect.poll(() => host.locator('[data-test=room-name]').textContent()).toBe('光辉车')

  await joinRoom(stage, guest, code.toLowerCase())
  await expect.poll(() => host.locator('[data-test=seat-peer]').count()).toBe(1)

  // The guest's relic reaches the host over the stream within a second of the guest's answer.
  const answered = guest.waitForResponse((answer) => answer.url().endsWith(`/api/team/rooms/${code}/slot`))
  await chooseRelic(guest, 'A1')
  await answered
  await expect.poll(() => peerRelic(host), { timeout: 1000 }).toBe('核桃 古纪 A1 · 完整')

  await chooseRelic(host, 'A2')
  await expect.poll(() => peerRelic(guest)).toBe('核桃 古纪 A2 · 完整')
  await host.locator('[data-test=round-continue]').click()
  await expect.poll(() => phase(guest)).toMatch(/^第 1 轮 · 进行中/)

  // A reload in the middle of the round finds the same room, round and relic.
  await guest.reload()
  await expect.poll(() => phase(guest)).toMatch(/^第 1 轮 · 进行中/)
  await expect.poll(() => guest.locator('[data-test=relic-input]').inputValue()).toBe('A1')
  expect(await guest.locator('[data-test=relic-input]').isDisabled()).toBe(true)

  await guest.locator('[data-test=room-leave]').click()
  await guest.locator('.wf-dialog').getByRole('button', { name: '离开房间' }).click()
  await guest.waitForURL((url) => url.pathname === '/team')
  await expect.poll(() => host.locator('[data-test=seat-peer]').count()).toBe(0)
  expect(await host.locator('[data-test=seat-empty]').count()).toBe(3)
})
