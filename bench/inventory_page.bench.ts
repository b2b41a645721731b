// The inventory page's first draw with 1,000 items, in Chromium against the real service with
// the build's seed: from the list answer's last byte to the first frame that shows cards, and
// the longest frame after it while the relic table, the catalogue and the quotes fill the
// prices in (a frame longer than 16 ms is a dropped frame on a 60 Hz screen). The page's own
// frames are read off a requestAnimationFrame loop that runs from the document's start.
import type { Page } from 'playwright-core'
import { expect, it } from 'vitest'
import { startService } from '../e2e/support/service'
import { signedInBrowser } from '../e2e/support/signed_in_browser'
import { median } from './support/summary'

const ITEMS = 1000
const LOADS = Number(process.env.BENCH_INVENTORY_LOADS ?? 7)
const FRAME_GOAL_MS = 16

declare global {
  interface Window {
    inventoryBench: { frames: number[]; firstCards: number | null; pricesShown: number | null }
  }
}

// Runs before the page's scripts: the frame loop and the moments the cards and their prices
// first show.
function watchFrames() {
  const bench: Window['inventoryBench'] = { frames: [], firstCards: null, pricesShown: null }
  window.inventoryBench = bench
  const frame = (time: number) => {
    bench.frames.push(time)
    requestAnimationFrame(frame)
  }
  requestAnimationFrame(frame)
  new MutationObserver(() => {
    if (bench.firstCards === null && document.querySelector('[data-test=inventory-card]')) {
      requestAnimationFrame((time) => (bench.firstCards = time))
    }
    const price = document.querySelector('[data-test=card-price]')
    if (bench.pricesShown === null && price && price.textContent !== '--') {
      requestAnimationFrame((time) => (bench.pricesShown = time))
    }
  }).observe(document, { childList: true, subtree: true, characterData: true })
}

/** Display names the service accepts: rewards first, then catalogue items, as many as asked. */
async function knownNames(origin: string, count: number): Promise<string[]> {
  const relics = (await (await fetch(`${origin}/api/relics`)).json()) as { data: { rewards: { name: string }[] }[] }
  const catalog = (await (await fetch(`${origin}/api/market/catalog`)).json()) as { items: { name: string }[] }
  const names = new Set<string>()
  for (const relic of relics.data) for (const reward of relic.rewards) names.add(reward.name)
  for (const item of catalog.items) names.add(item.name)
  return [...names].slice(0, count)
}

async function fill(page: Page, names: string[]): Promise<number[]> {
  return page.evaluate(async (all) => {
    const statuses: number[] = []
    for (const [i, name] of all.entries()) {
      const answer = await fetch('/api/inventory/items', {
        method: 'PUT',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ name, quantity: (i % 40) + 1 }),
      })
      statuses.push(answer.status)
    }
    return statuses
  }, names)
}

interface Load {
  drawMs: number
  longestFrameMs: number
  slowFrames: number
  pricesMs: number
}

async function measuredLoad(page: Page, origin: string): Promise<Load> {
  await page.goto(`${origin}/inventory`)
  await page.waitForFunction(() => window.inventoryBench.pricesShown !== null, undefined, { timeout: 60_000 })
  // A few frames more, so the frame after the prices is counted too.
  await page.waitForTimeout(200)
  return page.evaluate(() => {
    const bench = window.inventoryBench
    const list = performance.getEntriesByType('resource').find((entry) => new URL(entry.name).pathname === '/api/inventory')
    const listEnd = (list as PerformanceResourceTiming).responseEnd
    const after = bench.frames.filter((time) => time >= listEnd)
    const gaps = after.slice(1).map((time, i) => time - after[i])
    return {
      drawMs: bench.firstCards! - listEnd,
      longestFrameMs: Math.max(...gaps),
      slowFrames: gaps.filter((gap) => gap > 16.7).length,
      pricesMs: bench.pricesShown! - listEnd,
    }
  })
}

it(`first draw of the inventory page with ${ITEMS} items, ${LOADS} loads`, async () => {
  const service = await startService()
  const browser = await signedInBrowser(service, 'Bench_Keeper', 'bench-secret')
  try {
    const names = await knownNames(service.origin, ITEMS)
    expect(names).toHaveLength(ITEMS)
    expect(new Set(await fill(browser.page, names))).toEqual(new Set([200]))
    await browser.page.addInitScript(watchFrames)

    const loads: Load[] = []
    for (let i = 0; i < LOADS; i++) loads.push(await measuredLoad(browser.page, service.origin))
    expect(await browser.page.locator('[data-test=inventory-totals]').textContent()).toMatch(new RegExp(`^共 ${ITEMS} 种`))

    const figure = (pick: (load: Load) => number) => median(loads.map(pick)).toFixed(1).padStart(7)
    console.log(
      `inventory page, ${ITEMS} items (median of ${LOADS} loads; goal ${FRAME_GOAL_MS} ms a frame)\n` +
        `list answer to the first frame with cards ${figure((load) => load.drawMs)} ms\n` +
        `longest frame until the prices show       ${figure((load) => load.longestFrameMs)} ms` +
        `   (frames over 16.7 ms: ${loads.map((load) => load.slowFrames).join(', ')})\n` +
        `list answer to the prices shown           ${figure((load) => load.pricesMs)} ms`,
    )
  } finally {
    await browser.close()
    await service.stop()
  }
})
