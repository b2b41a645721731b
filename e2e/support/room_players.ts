// Players of a team room in their own browsers against the stage's service: signed in, a room
// created from the lobby, joined by its code, relics chosen in their seats.
import type { Page } from 'playwright-core'
import { afterAll, expect } from 'vitest'
import type { OpenBrowser } from './browser'
import { signedInBrowser } from './signed_in_browser'
import type { Stage } from './stage'

/** Signs players in, each in a browser of its own that is closed after the file. */
export function roomPlayers(stage: Stage, password: string) {
  const browsers: OpenBrowser[] = []
  afterAll(async () => {
    await Promise.all(browsers.map((browser) => browser.close()))
  })
  return async (name: string): Promise<OpenBrowser> => {
    const browser = await signedInBrowser(stage.service, name, password)
    browsers.push(browser)
    return browser
  }
}

/** Creates a room from the lobby, with a password when one is given; the room's code. */
export async function createRoom(stage: Stage, host: Page, name: string, password = ''): Promise<string> {
  await host.goto(`${stage.service.origin}/team`)
  await host.locator('[data-test=open-create]').click()
  await host.locator('[data-test=create-name]').fill(name)
  if (password) await host.locator('[data-test=create-password]').fill(password)
  await host.locator('[data-test=create-submit]').click()
  await host.waitForURL((url) => /^\/team\/[A-Z0-9]{6}$/.test(url.pathname))
  return new URL(host.url()).pathname.slice('/team/'.length)
}

/** Joins the room by its code, typed as given, from the lobby. */
export async function joinRoom(stage: Stage, guest: Page, code: string): Promise<void> {
  await guest.goto(`${stage.service.origin}/team`)
  await guest.locator('[data-test=open-join]').click()
  await guest.locator('[data-test=join-code]').fill(code)
  await guest.locator('[data-test=join-submit]').click()
  await guest.waitForURL((url) => url.pathname === `/team/${code.toUpperCase()}`)
}

/** Types a relic code into the player's own seat. */
export async function chooseRelic(page: Page, code: string): Promise<void> {
  const input = page.locator('[data-test=relic-input]')
  await input.fill(code)
  await input.press('Tab')
  await expect.poll(() => page.locator('[data-test=drops] .team-choice').count()).toBeGreaterThan(0)
}
