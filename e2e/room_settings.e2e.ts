// Two users in two browsers against the real service: the host of a password room copies an
// invite link that lets a friend straight in, and the friend sees the host's settings live.
import type { Page } from 'playwright-core'
import { beforeAll, expect, it } from 'vitest'
import { createRoom, roomPlayers } from './support/room_players'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
const signedIn = roomPlayers(stage, 'room-secret')

let host: Page
let guest: Page
let code = ''

beforeAll(async () => {
  const hosting = await signedIn('Host_Set')
  await hosting.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: stage.service.origin })
  host = hosting.page
  guest = (await signedIn('Guest_Set')).page
})

it('a share link with the password lets the second user in without a prompt, and the address loses it', async () => {
  code = await createRoom(stage, host, '密码车', 'Ab12cd')

  await host.locator('[data-test=room-share]').click()
  await expect.poll(() => host.locator('[data-test=room-share]').textContent()).toContain('链接已复制')
  const link = await host.evaluate(() => navigator.clipboard.readText())
  expect(link).toBe(`${stage.service.origin}/team/${code}?pwd=Ab12cd`)

  const joined = guest.waitForResponse((answer) => answer.url().endsWith('/api/team/rooms/join') && answer.status() === 200)
  await guest.goto(link)
  await joined
  await expect.poll(() => guest.locator('[data-test=room-name]').textContent()).toBe('密码车')
  expect(await guest.locator('[data-test=join-password]').count()).toBe(0)
  expect(new URL(guest.url()).search).toBe('')
  expect(new URL(guest.url()).pathname).toBe(`/team/${code}`)
  await expect.poll(() => host.locator('[data-test=seat-peer]').count()).toBe(1)
})

it('the host changes the era and the other sees it live', async () => {
  const heroEra = (page: Page) => page.locator('.room-hero .team-era').textContent()
  expect(await heroEra(guest)).toBe('古纪')
  await host.locator('[data-test=room-settings]').click()
  const dialog = host.locator('.wf-dialog')
  await dialog.getByRole('button', { name: '后纪', exact: true }).click()
  await dialog.locator('[data-test=settings-name]').fill('夜车')
  await dialog.locator('[data-test=settings-save]').click()
  await expect.poll(() => dialog.count()).toBe(0)
  await expect.poll(() => heroEra(guest)).toBe('后纪')
  await expect.poll(() => guest.locator('[data-test=room-name]').textContent()).toBe('夜车')
})
