// A player composes a build on "/builds/new" against the real service and its generated
// catalogue: an aura and mods placed, a polarity cycled (drain, forma and the capacity bar
// change), a primed variant of an equipped mod refused, the save opening "/build/<code>",
// the copied text with its link, the like toggle, and a private build refused to a guest.
import type { Page } from 'playwright-core'
import { afterAll, beforeAll, expect, it } from 'vitest'
import { openBrowser, type OpenBrowser } from './support/browser'
import { signedInBrowser } from './support/signed_in_browser'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })

let browser: OpenBrowser
let page: Page

beforeAll(async () => {
  browser = await signedInBrowser(stage.service, 'Build_Smith', 'build-secret')
  page = browser.page
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: stage.service.origin })
})

afterAll(async () => {
  await browser.close()
})

const text = (selector: string) => page.locator(selector).first().innerText()

// Mods by unique name: the package also lists beginner variants under the same names.
const MODS = {
  steelCharge: '/Lotus/Upgrades/Mods/Aura/PlayerMeleeAuraMod',
  vitality: '/Lotus/Upgrades/Mods/Warframe/AvatarHealthMaxMod',
  continuity: '/Lotus/Upgrades/Mods/Warframe/AvatarAbilityDurationMod',
  primedContinuity: '/Lotus/Upgrades/Mods/Warframe/Expert/AvatarAbilityDurationModExpert',
}

/** Opens the cell's picker and searches; done when the search's answer has been shown. */
async function search(cell: string, text: string): Promise<void> {
  await page.locator(`[data-test=cell-${cell}] button`).first().click()
  const searched = page.waitForResponse((answer) => answer.url().includes('/api/mods/catalog') && answer.url().includes('q='))
  await page.locator('[data-test=mod-search]').fill(text)
  await searched
}

async function placeMod(cell: string, text: string, unique: string): Promise<void> {
  await search(cell, text)
  await page.locator(`[data-unique="${unique}"]`).click()
  await page.locator('[data-test=mod-picker]').waitFor({ state: 'detached' })
}

it('composes, saves, copies and likes a build', async () => {
  await page.goto(`${stage.service.origin}/builds/new`)
  await page.locator('[data-test=object-search]').click()
  await page.locator('[data-test=object-search]').fill('Excalibur')
  await page.locator('[data-test="object-Excalibur"]').click()
  await page.locator('[data-test=title]').fill('日常圣剑')

  await placeMod('aura', 'Steel', MODS.steelCharge)
  await placeMod('mod0', 'Vitality', MODS.vitality)
  await placeMod('mod1', 'Continuity', MODS.continuity)
  // Steel Charge gives 9 in an unpolarised cell; Vitality 6 in its own polarity.
  expect(await text('[data-test=cell-aura] [data-test=drain]')).toBe('+9')
  expect(await text('[data-test=cell-mod0] [data-test=drain]')).toBe('6')
  const before = await text('[data-test=capacity-text]')
  expect(await text('[data-test=forma]')).toBe('0 FORMA')

  await page.locator('[data-test=cell-mod0] [data-test=cycle-pol]').click()
  expect(await text('[data-test=cell-mod0] [data-test=drain]')).toBe('15')
  expect(await text('[data-test=forma]')).toBe('1 FORMA')
  expect(await text('[data-test=capacity-text]')).not.toBe(before)
  const width = await page.locator('.cap__fill').evaluate((bar) => (bar as HTMLElement).style.width)
  expect(width).not.toBe('0%')

  await search('mod2', 'Primed Continuity')
  const primed = page.locator(`[data-unique="${MODS.primedContinuity}"]`)
  expect(await primed.isDisabled()).toBe(true)
  expect(await primed.locator('[data-test=block]').innerText()).toBe('同系互斥（基础/变体）')
  await page.getByRole('button', { name: '关闭' }).click()

  const saved = page.waitForResponse((answer) => answer.url().endsWith('/api/builds') && answer.request().method() === 'POST')
  await page.locator('[data-test=save]').click()
  expect((await saved).status()).toBe(200)
  await page.waitForURL(/\/build\/[A-Z0-9]{8}$/)
  const code = page.url().split('/').pop()!
  expect(await text('[data-test=build-title]')).toBe('日常圣剑')
  expect(await text('[data-test=stats-capacity]')).toContain('/ 60')

  await page.locator('[data-test=copy]').click()
  await expect.poll(() => text('[data-test=copy]')).toBe('已复制')
  const copied = await page.evaluate(() => navigator.clipboard.readText())
  expect(copied.split('\n')[0]).toBe('【日常圣剑】Excalibur（战甲） 1极化')
  expect(copied).toContain('MOD：')
  expect(copied.endsWith(`\n${stage.service.origin}/build/${code}`)).toBe(true)

  await page.locator('[data-test=like]').click()
  await expect.poll(() => text('[data-test=like]')).toBe('已赞 1')
  await page.locator('[data-test=like]').click()
  await expect.poll(() => text('[data-test=like]')).toBe('点赞 0')
})

it('refuses a private build to a guest', async () => {
  const created = await page.evaluate(async () => {
    const objects = (await (await fetch('/api/mods/objects?category=warframe&q=Excalibur')).json()) as { unique_name: string }[]
    const answer = await fetch('/api/builds', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({
        title: '私藏',
        category: 'warframe',
        item_name: 'Excalibur',
        item_unique: objects[0].unique_name,
        forma_count: 0,
        capacity_used: 0,
        description: '',
        visibility: 'private',
        slots: [],
      }),
    })
    return (await answer.json()) as { code: string }
  })
  const guest = await openBrowser()
  try {
    await guest.page.goto(`${stage.service.origin}/build/${created.code}`)
    await expect.poll(() => guest.page.locator('[data-test=load-error]').innerText()).toBe('该配置未公开')
  } finally {
    await guest.close()
  }
  await page.goto(`${stage.service.origin}/build/${created.code}`)
  await expect.poll(() => text('[data-test=build-title]')).toBe('私藏')
})
