// The page's freshness against the real service in Chromium: a new build stamp in the served
// web app offers the hot fix, whose "立即应用" reloads the page; a release of a higher major
// version than the shell's demands the forced update dialog.
import { cpSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, afterEach, beforeAll, expect, it } from 'vitest'
import { openBrowser, type OpenBrowser } from './support/browser'
import { installFakePageApi } from './support/fake_page_api'
import { startService, WEB_DIR, type RunningService } from './support/service'

const files = mkdtempSync(join(tmpdir(), 'corvel-e2e-fresh-'))
const web = join(files, 'web')
const release = join(files, 'release')
let service: RunningService
let browser: OpenBrowser | undefined

beforeAll(async () => {
  cpSync(WEB_DIR, web, { recursive: true })
  mkdirSync(release)
  writeFileSync(join(release, 'corvel-lab-2.0.0.tar.gz'), 'package bytes')
  writeFileSync(join(release, 'release.json'), JSON.stringify({ version: '2.0.0', fileName: 'corvel-lab-2.0.0.tar.gz' }))
  service = await startService({ web, release })
})

afterEach(async () => {
  await browser?.close()
  browser = undefined
})

afterAll(async () => {
  await service.stop()
  rmSync(files, { recursive: true, force: true })
})

it('a new build stamp offers the hot fix, and applying it reloads the page', async () => {
  browser = await openBrowser()
  const { page } = browser
  await page.goto(`${service.origin}/`)
  await page.getByRole('navigation').first().waitFor()
  const ready = page.getByRole('dialog', { name: '热修补丁就绪' })
  expect(await ready.count()).toBe(0)

  writeFileSync(join(web, 'build-stamp.json'), JSON.stringify({ v: 'e2enewbuild', t: Date.now() }))
  // Coming back to the window checks at once, as the two-minute poll would later.
  await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')))
  await ready.waitFor()
  expect(await ready.textContent()).toContain('热修补丁已就绪')

  await page.evaluate(() => Reflect.set(window, '__beforeHotfix', true))
  await Promise.all([page.waitForEvent('load', { timeout: 30_000 }), ready.getByRole('button', { name: '立即应用' }).click()])
  expect(await page.evaluate(() => Reflect.has(window, '__beforeHotfix'))).toBe(false)
})

it('a release of a higher major version than the shell demands the forced update', async () => {
  browser = await openBrowser()
  const { page } = browser
  await installFakePageApi(page, '/', { members: { 'app.getVersion': { value: '1.0.2' } } })
  await page.goto(`${service.origin}/`)
  const dialog = page.getByRole('dialog', { name: '版本过旧，必须更新' })
  await dialog.waitFor({ timeout: 15_000 })
  const text = await dialog.textContent()
  expect(text).toContain('v1.0.2')
  expect(text).toContain('v2.0.0')
  expect(text).toContain('corvel-lab-2.0.0.tar.gz')
  expect(await dialog.getByRole('button', { name: '退出应用' }).count()).toBe(1)
  expect(await dialog.getByRole('button', { name: '跳过此版本' }).count()).toBe(0)
  expect(await dialog.getByRole('button', { name: '关闭' }).count()).toBe(0)
  await page.keyboard.press('Escape')
  expect(await dialog.isVisible()).toBe(true)
})
