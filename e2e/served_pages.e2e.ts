// The service's copy of the application in Chromium: it runs under the service's content
// policy without a single violation, and the policy stops a script injected into the page.
import { expect, it } from 'vitest'
import { useBrowser } from './support/browser'
import { useStage } from './support/stage'

const stage = useStage({ display: false, service: true })
const browser = useBrowser()

it('runs the app under its policy and blocks an injected inline script', async () => {
  const { page } = browser
  await page.addInitScript(() => {
    const w = window as unknown as { __violations: string[] }
    w.__violations = []
    document.addEventListener('securitypolicyviolation', (event) => w.__violations.push(event.violatedDirective))
  })
  const answer = await page.goto(`${stage.service.origin}/`)
  expect(answer?.headers()['content-security-policy']).toContain("frame-ancestors 'none'")
  await expect.poll(() => page.locator('.home h1').textContent()).toBe('开核桃之前，先看清每一种可能。')

  const injected = await page.evaluate(() => {
    const script = document.createElement('script')
    script.textContent = 'window.__injected = true'
    document.head.append(script)
    return (window as unknown as { __injected?: boolean }).__injected === true
  })
  expect(injected).toBe(false)
  await expect
    .poll(() => page.evaluate(() => (window as unknown as { __violations: string[] }).__violations))
    .toEqual([expect.stringMatching(/^script-src/)])
})
