// The frame a player sees, in Chromium against the real service, with the shell's page API
// stood in for so that the title bar shows: the document never scrolls, the title bar and the
// navigation stay put while the content beneath them scrolls, nothing is cut off at the
// window widths players use, the dialogs keep what they say in view, and the light theme
// reaches the frame and the kit.
import type { Page } from 'playwright-core'
import { beforeAll, describe, expect, it } from 'vitest'
import { useBrowser } from './support/browser'
import { installFakePageApi } from './support/fake_page_api'
import { signUp } from './support/outbox'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
const browser = useBrowser()
const WIDTHS = [1024, 1280, 1400]
const HEIGHT = 640
let roomCode = ''

// In-page navigation, so that the one document with the stand-in stays.
async function go(page: Page, path: string): Promise<void> {
  await page.evaluate((to) => {
    history.pushState(null, '', to)
    dispatchEvent(new PopStateEvent('popstate'))
  }, path)
  await page.waitForURL((url) => url.pathname === path)
}

// What the frame looks like at this moment, measured by the page itself.
function measure(page: Page) {
  return page.evaluate(() => {
    const rect = (css: string) => document.querySelector(css)?.getBoundingClientRect()
    const doc = document.scrollingElement!
    const area = document.querySelector<HTMLElement>('[data-test=page-scroll]')!
    const nav = document.querySelector<HTMLElement>('[data-test=app-nav]')!
    const tabs = [...nav.querySelectorAll('.app-nav__tab')].map((tab) => tab.getBoundingClientRect())
    const side = nav.querySelector('.app-nav__side')?.getBoundingClientRect()
    const cut = (box: Element) => box.scrollWidth > box.clientWidth + 1
    return {
      docScrolls: doc.scrollHeight > doc.clientHeight || doc.scrollWidth > doc.clientWidth || doc.scrollTop !== 0,
      titleTop: rect('.title-bar')?.top,
      titleButtonsInside: [...document.querySelectorAll('.title-bar > button')].every((b) => b.getBoundingClientRect().right <= innerWidth),
      navTop: nav.getBoundingClientRect().top,
      areaTop: area.getBoundingClientRect().top,
      areaScrollTop: area.scrollTop,
      areaCanScroll: area.scrollHeight > area.clientHeight,
      // Every tab whole and left of the bell and account button.
      tabsClear: tabs.every((tab) => tab.left >= 0 && tab.right <= (side?.left ?? innerWidth)),
      tabsCut: cut(nav.querySelector('.app-nav__tabs')!),
      contentCut: cut(area),
      cutSeats: [...document.querySelectorAll('.seat')].filter(cut).length,
      overflowing: [...area.querySelectorAll('.seat *, .room-hero *, .room-bar *, .lobby *')].filter(
        (el) => el.getBoundingClientRect().right > area.getBoundingClientRect().right + 1,
      ).length,
    }
  })
}

beforeAll(async () => {
  const { page } = browser
  const email = `frame.${Date.now()}@example.com`
  await signUp(stage.service, email, 'Frame_Pilot', 'frame-secret')
  await installFakePageApi(page, '/', { members: { 'window.isAlwaysOnTop': { value: false } } })
  await page.setViewportSize({ width: 1280, height: HEIGHT })
  await page.goto(`${stage.service.origin}/`)
  const status = await page.evaluate(
    async (address) =>
      (
        await fetch('/api/auth/login', {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ email: address, password: 'frame-secret' }),
        })
      ).status,
    email,
  )
  expect(status).toBe(200)
  await page.reload()
  await page.locator('.account__button', { hasText: 'Frame_Pilot' }).waitFor()
  await go(page, '/team')
  await page.locator('[data-test=open-create]').click()
  await page.locator('[data-test=create-name]').fill('框架车')
  await page.locator('[data-test=create-submit]').click()
  await page.waitForURL((url) => /^\/team\/[A-Z0-9]{6}$/.test(url.pathname))
  roomCode = new URL(page.url()).pathname.slice('/team/'.length)
})

describe.each(WIDTHS)('at %i px wide', (width) => {
  it.each(['/', '/team', 'room'])('%s: the frame stays put over scrolling content and nothing is cut off', async (where) => {
    const { page } = browser
    await page.setViewportSize({ width, height: HEIGHT })
    const path = where === 'room' ? `/team/${roomCode}` : where
    await go(page, path)
    const ready = where === 'room' ? '[data-test=seat-mine]' : where === '/team' ? '.lobby-list' : '.hero'
    await page.locator(ready).waitFor()

    const before = await measure(page)
    expect(before).toMatchObject({
      docScrolls: false,
      titleTop: 0,
      titleButtonsInside: true,
      tabsClear: true,
      tabsCut: false,
      contentCut: false,
      cutSeats: 0,
      overflowing: 0,
    })
    expect(before.navTop).toBe(34)

    // A wheel over the content scrolls the content area alone; the document cannot scroll.
    await page.mouse.move(width / 2, HEIGHT - 40)
    await page.mouse.wheel(0, 600)
    await page.evaluate(() => window.scrollTo(0, 500))
    if (before.areaCanScroll) await expect.poll(async () => (await measure(page)).areaScrollTop).toBeGreaterThan(0)
    const after = await measure(page)
    expect(after).toMatchObject({ docScrolls: false, titleTop: 0, areaTop: before.areaTop })
    // The navigation may turn into its compact floating bar, a few pixels lower, never away.
    expect(after.navTop - before.navTop).toBeGreaterThanOrEqual(0)
    expect(after.navTop - before.navTop).toBeLessThanOrEqual(4)
    await page.locator('[data-test=page-scroll]').evaluate((area) => area.scrollTo(0, 0))
  })
})

it('the create dialog keeps its error in view and its sections below its title', async () => {
  const { page } = browser
  await page.setViewportSize({ width: 1024, height: 600 })
  await go(page, '/team')
  await page.locator('[data-test=open-create]').click()
  await page.locator('[data-test=create-name]').fill('')
  await page.locator('[data-test=create-submit]').click()
  const error = page.locator('.wf-dialog [role=alert]')
  await expect.poll(() => error.textContent()).toBe('请输入房间名')
  const seen = await page.evaluate(() => {
    const panel = document.querySelector('.wf-dialog')!.getBoundingClientRect()
    const shown = document.querySelector('.wf-dialog [role=alert]')!.getBoundingClientRect()
    const size = (css: string) => parseFloat(getComputedStyle(document.querySelector(css)!).fontSize)
    return {
      inPanel: shown.top >= panel.top && shown.bottom <= panel.bottom && shown.bottom <= innerHeight,
      titleLarger: size('.wf-dialog__title') > size('.wf-dialog .team-section'),
      nativeLook: [...document.querySelectorAll('.wf-dialog input:not([type=checkbox]), .wf-dialog select')].filter(
        (field) => !field.classList.contains('wf-input'),
      ).length,
    }
  })
  expect(seen).toEqual({ inPanel: true, titleLarger: true, nativeLook: 0 })
  await page.keyboard.press('Escape')
})

it.each([
  { theme: 'dark', nav: 'rgba(8, 13, 18, 0.92)', paper: 'rgb(12, 19, 25)', accent: 'rgb(201, 149, 58)', ink: 'rgb(232, 238, 243)' },
  { theme: 'light', nav: 'rgba(250, 251, 247, 0.94)', paper: 'rgb(250, 251, 247)', accent: 'rgb(184, 138, 44)', ink: 'rgb(26, 34, 41)' },
])('the $theme theme reaches the navigation, the buttons and the dialogs', async ({ theme, ...expected }) => {
  const { page } = browser
  await page.evaluate((mode) => localStorage.setItem('wf-theme', mode), theme)
  await page.reload()
  await page.locator('[data-test=open-create]').click()
  const colours = await page.evaluate(() => ({
    nav: getComputedStyle(document.querySelector('[data-test=app-nav]')!).backgroundColor,
    paper: getComputedStyle(document.querySelector('.wf-dialog')!).backgroundColor,
    accent: getComputedStyle(document.querySelector('[data-test=create-submit]')!).backgroundColor,
    ink: getComputedStyle(document.querySelector('[data-test=create-name]')!).color,
  }))
  expect(colours).toEqual(expected)
  await page.keyboard.press('Escape')
})
