// The boot page in Chromium against the real service: probing, hand-over, failure view and
// its buttons, with and without the stand-in for the shell's page API object.
import { readFileSync } from 'node:fs'
import { join } from 'node:path'
import type { Page, Request } from 'playwright-core'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import type { FakeCall, FakePageApi, FakePageApiOptions } from '../web/shell/bridge/fake_page_api'
import { openBrowser, type OpenBrowser } from './support/browser'
import { installFakePageApi } from './support/fake_page_api'
import { deadPort, WEB_DIR } from './support/service'
import { useStage } from './support/stage'

const FALLBACK = 'http://127.0.0.1:5173'
const SITE_URL = 'https://corvel.example/'
const BUDGET = 15_000
const RETRY_GAP = 900
const PROBE_TIMEOUT = 2_500
const HANDOVER_WAIT = 3_000
const STEP = 250

// What the stand-in shell answers; the HTTP facility or the opener left out is absent from
// the object, as the boot page must cope with.
interface FakeShell {
  webUrl: { answer: unknown } | { reject: string }
  http?: number | 'reject' | 'hold'
  opener?: boolean
}

const stage = useStage({ display: false, service: true })
let browser: OpenBrowser
let page: Page
let calls: FakeCall[]
let failViews: number
let healthRequests: string[]

beforeEach(async () => {
  browser = await openBrowser()
  page = browser.page
  page.setDefaultTimeout(10_000)
  calls = []
  failViews = 0
  healthRequests = []
  await page.exposeFunction('__failViewShown', () => {
    failViews += 1
  })
  // Seen on the boot page only: whether the failure view ever appeared.
  await page.addInitScript(() => {
    if (location.pathname !== '/boot.html') return
    const shown = (window as unknown as { __failViewShown: () => void }).__failViewShown
    new MutationObserver(() => {
      if (document.body?.classList.contains('is-fail')) shown()
    }).observe(document.documentElement, { attributes: true, subtree: true, attributeFilter: ['class'] })
  })
  page.on('request', (request: Request) => {
    if (request.url().endsWith('/api/health')) healthRequests.push(request.url())
  })
})

afterEach(async () => {
  await browser?.close()
})

function fakeOptions({ webUrl, http, opener }: FakeShell): FakePageApiOptions {
  const fetchAnswers = {
    reject: { reject: 'url not allowed on the configured scope' },
    hold: 'hold',
  } as const
  return {
    commands: { web_url: 'answer' in webUrl ? { value: webUrl.answer } : webUrl },
    members:
      http === undefined
        ? {}
        : { 'http.fetch': typeof http === 'number' ? { value: { status: http, ok: http >= 200 && http < 300 } } : fetchAnswers[http] },
    absent: [...(http === undefined ? ['http'] : []), ...(opener ? [] : ['opener'])],
  }
}

async function installShell(shell: FakeShell): Promise<void> {
  calls = await installFakePageApi(page, '/boot.html', fakeOptions(shell))
}

function callsOf(member: string): unknown[][] {
  return calls.filter((call) => call.member === member).map((call) => call.args)
}

function bootUrl(): string {
  return `${stage.service.origin}/boot.html`
}

// Waits only for the boot page to be there: it may start navigating away before its load event.
async function openBoot(): Promise<void> {
  await page.goto(bootUrl(), { waitUntil: 'commit' })
}

async function isFailing(): Promise<boolean> {
  return page.evaluate(() => document.body.classList.contains('is-fail'))
}

// Freezes the page's clock before it loads, so that time moves only when the test says.
async function freezeClock(): Promise<void> {
  await page.clock.install({ time: 1_000_000 })
  await page.clock.pauseAt(1_001_000)
}

// Moves the frozen clock in small steps, letting real network work settle in between,
// until the failure view shows; answers how far the clock moved.
async function advanceUntilFailure(limit: number): Promise<number> {
  let elapsed = 0
  while (elapsed <= limit) {
    if (await isFailing()) return elapsed
    await page.clock.runFor(STEP)
    elapsed += STEP
    await page.waitForTimeout(15)
  }
  throw new Error(`no failure view within ${limit} ms of page time`)
}

async function routeFallbackDown(): Promise<void> {
  await page.route(`${FALLBACK}/**`, (route) => route.abort('connectionrefused'))
}

describe('built page', () => {
  const html = readFileSync(join(WEB_DIR, 'boot.html'), 'utf8')

  it('keeps one inline classic script and one nonce-carrying style, nothing external', () => {
    const scripts = [...html.matchAll(/<script\b([^>]*)>/g)]
    expect(scripts).toHaveLength(1)
    expect(scripts[0][1]).not.toMatch(/\b(src|type)=/)
    expect([...html.matchAll(/<style\b([^>]*)>/g)].map((m) => m[1])).toEqual([' nonce="__CV_STYLE_NONCE__"'])
    expect(html).not.toMatch(/\sstyle=/)
    expect(html).not.toMatch(/rel="(stylesheet|modulepreload)"/)
    expect(html).toContain('href="/favicon.png"')
  })

  it("carries the build's site address, substituted when it was built", () => {
    expect(html).toContain(`var SITE_URL = ${JSON.stringify(SITE_URL)};`)
    expect(html).not.toContain('__SITE_URL__')
  })
})

describe('boot page', () => {
  it('hands over after the first probe when the service answers', async () => {
    await installShell({ webUrl: { answer: `${stage.service.origin}/` } })
    await openBoot()
    await page.waitForURL(`${stage.service.origin}/`)
    expect(healthRequests).toEqual([`${stage.service.origin}/api/health`])
    expect(failViews).toBe(0)
    expect(callsOf('core.invoke')[0]?.[0]).toBe('web_url')
    // The boot page was replaced, not left behind in the history.
    await page.goBack().catch(() => null)
    expect(page.url()).not.toContain('boot.html')
  })

  it.each([
    { name: 'a trailing slash', shell: (): FakeShell | null => ({ webUrl: { answer: `${stage.service.origin}/` } }) },
    { name: 'several trailing slashes', shell: (): FakeShell | null => ({ webUrl: { answer: `${stage.service.origin}///` } }) },
    { name: 'an empty answer', shell: (): FakeShell | null => ({ webUrl: { answer: '' } }), fallback: true },
    { name: 'an answer that is no text', shell: (): FakeShell | null => ({ webUrl: { answer: 42 } }), fallback: true },
    { name: 'a refused call', shell: (): FakeShell | null => ({ webUrl: { reject: 'denied' } }), fallback: true },
    { name: 'no page API object', shell: (): FakeShell | null => null, fallback: true },
  ])('takes its base from the shell: $name', async ({ shell, fallback }) => {
    await routeFallbackDown()
    const fake = shell()
    if (fake) await installShell(fake)
    await openBoot()
    await expect.poll(() => healthRequests[0]).toBe(`${fallback ? FALLBACK : stage.service.origin}/api/health`)
  })

  it('shows the failure view only once the budget has run out', async () => {
    await freezeClock()
    await routeFallbackDown()
    await openBoot()
    await expect.poll(() => healthRequests.length).toBeGreaterThan(0)
    const elapsed = await advanceUntilFailure(BUDGET + RETRY_GAP + PROBE_TIMEOUT + STEP)
    expect(elapsed).toBeGreaterThanOrEqual(BUDGET)
    expect(elapsed).toBeLessThanOrEqual(BUDGET + RETRY_GAP + PROBE_TIMEOUT + STEP)
    expect(healthRequests.length).toBeGreaterThan(5)
    expect(new Set(healthRequests)).toEqual(new Set([`${FALLBACK}/api/health`]))
    await expect.poll(() => page.locator('#status').isVisible()).toBe(false)
    expect(await page.locator('.failure').innerText()).toContain('无法连接服务器——服务器维护中，或当前版本过旧')

    // Retry starts a new run with a whole new budget.
    const before = healthRequests.length
    await page.click('#retry')
    expect(await isFailing()).toBe(false)
    expect(await page.locator('#status').innerText()).toBe('正在连接本地服务…')
    await expect.poll(() => healthRequests.length).toBeGreaterThan(before)
    expect(await advanceUntilFailure(BUDGET + RETRY_GAP + PROBE_TIMEOUT + STEP)).toBeGreaterThanOrEqual(BUDGET)
  })

  it('hands over on any direct answer, even an error status', async () => {
    await page.route(`${FALLBACK}/api/health`, (route) => route.fulfill({ status: 503, body: 'down' }))
    await page.route(`${FALLBACK}/`, (route) =>
      route.fulfill({ status: 200, contentType: 'text/html', body: '<title>dev front end</title>' }),
    )
    await openBoot()
    await page.waitForURL(`${FALLBACK}/`)
    expect(await page.title()).toBe('dev front end')
  })

  it.each([
    { name: 'a 2xx answer hands over', http: 200, handsOver: true, direct: 0 },
    { name: 'an error status does not', http: 502, handsOver: false, direct: 0 },
    { name: 'a refused request falls back to the direct probe', http: 'reject' as const, handsOver: true, direct: 1 },
  ])('probes through the HTTP facility: $name', async ({ http, handsOver, direct }) => {
    await freezeClock()
    await installShell({ webUrl: { answer: stage.service.origin }, http })
    await openBoot()
    if (handsOver) {
      await page.waitForURL(`${stage.service.origin}/`)
    } else {
      await advanceUntilFailure(BUDGET + RETRY_GAP + PROBE_TIMEOUT + STEP)
      expect(page.url()).toBe(bootUrl())
    }
    const httpCalls = callsOf('http.fetch')
    expect(httpCalls.length).toBeGreaterThan(0)
    expect(httpCalls[0]).toEqual([`${stage.service.origin}/api/health`, { method: 'GET', connectTimeout: PROBE_TIMEOUT }])
    expect(healthRequests).toHaveLength(direct)
  })

  it('ignores a probe that settles after the offline link was taken', async () => {
    const elsewhere = `http://127.0.0.1:${await deadPort()}`
    const handedOver: string[] = []
    await page.route(`${elsewhere}/**`, (route) => {
      handedOver.push(route.request().url())
      return route.abort('aborted')
    })
    let letOfflineThrough: () => void = () => {}
    const offlineHeld = new Promise<void>((resolve) => (letOfflineThrough = resolve))
    await page.route(`${stage.service.origin}/`, async (route) => {
      await offlineHeld
      await route.continue()
    })
    await installShell({ webUrl: { answer: elsewhere }, http: 'hold' })
    await openBoot()
    await expect.poll(() => callsOf('http.fetch').length).toBe(1)

    // The probe answers while the offline navigation is still on its way.
    await page.evaluate(() => {
      ;(document.getElementById('offline') as HTMLAnchorElement).click()
      const fake = (window as unknown as { __fakePageApi: FakePageApi }).__fakePageApi
      setTimeout(() => fake.settle('http.fetch', { value: { status: 200, ok: true } }), 50)
    })
    await new Promise((resolve) => setTimeout(resolve, 400))
    letOfflineThrough()
    await page.waitForURL(`${stage.service.origin}/`)
    expect(handedOver).toEqual([])
  })

  it('shows the failure view when the window refuses the hand-over', async () => {
    await freezeClock()
    const refused = `http://127.0.0.1:${await deadPort()}`
    const attempts: string[] = []
    await page.route(`${refused}/**`, (route) => {
      attempts.push(route.request().url())
      return route.abort('aborted')
    })
    await installShell({ webUrl: { answer: refused }, http: 200 })
    await openBoot()
    await expect.poll(() => attempts).toEqual([`${refused}/`])
    await page.waitForTimeout(100)
    expect(page.url()).toBe(bootUrl())
    await page.clock.runFor(HANDOVER_WAIT - STEP)
    expect(await isFailing()).toBe(false)
    await page.clock.runFor(STEP)
    expect(await isFailing()).toBe(true)
  })

  describe('failure view buttons', () => {
    async function failWith(shell: FakeShell | null): Promise<void> {
      await freezeClock()
      await routeFallbackDown()
      if (shell) await installShell(shell)
      await openBoot()
      await advanceUntilFailure(BUDGET + RETRY_GAP + PROBE_TIMEOUT + STEP)
    }

    it('"去官网查看" opens the fixed site in the system browser', async () => {
      await failWith({ webUrl: { answer: FALLBACK }, opener: true })
      await page.click('#site')
      await expect.poll(() => callsOf('opener.openUrl')).toEqual([[SITE_URL]])
      expect(page.url()).toBe(bootUrl())
    })

    it('"去官网查看" without the opener navigates the page itself', async () => {
      await page.route(SITE_URL, (route) => route.fulfill({ status: 200, contentType: 'text/html', body: '<title>site</title>' }))
      await failWith(null)
      await page.click('#site')
      await page.waitForURL(SITE_URL)
    })

    it('"退出应用" asks the shell to quit', async () => {
      await failWith({ webUrl: { answer: FALLBACK } })
      await page.click('#quit')
      await expect.poll(() => callsOf('core.invoke').map(([command]) => command)).toEqual(['web_url', 'wf_quit'])
    })
  })
})
