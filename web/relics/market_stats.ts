// The service's market figures of the items a page shows, asked once per slug. Asked a moment
// after the shown rows settle, so that paging through the list asks once, not at every step.
import type { SlugMarketStats, TradeStatsAnswer } from '../trade/trade_api'

/** The service answers at most this many slugs at once. */
export const STATS_CHUNK = 60
export const STATS_DELAY_MS = 120

export interface MarketStatsOptions {
  read: (slugs: readonly string[]) => Promise<TradeStatsAnswer>
  /** Figures by slug; grows as rows are shown. */
  held: Map<string, SlugMarketStats>
  delayMs?: number
}

export function createMarketStats({ read, held, delayMs = STATS_DELAY_MS }: MarketStatsOptions) {
  // Slugs asked or answered: an item the service does not know is not in its answer, and is
  // not asked again either.
  const asked = new Set<string>()
  let timer: ReturnType<typeof setTimeout> | undefined
  let wanted: readonly string[] = []

  async function fetchMissing(slugs: readonly string[]): Promise<void> {
    const missing = [...new Set(slugs.filter((slug) => slug && !asked.has(slug)))]
    missing.forEach((slug) => asked.add(slug))
    const chunks = Array.from({ length: Math.ceil(missing.length / STATS_CHUNK) }, (_, i) =>
      missing.slice(i * STATS_CHUNK, (i + 1) * STATS_CHUNK),
    )
    await Promise.all(
      chunks.map(async (chunk) => {
        try {
          const answer = await read(chunk)
          for (const [slug, stats] of Object.entries(answer.stats ?? {})) held.set(slug, stats)
        } catch {
          // Figures are a courtesy: the rows show no market block, and a later showing asks again.
          chunk.forEach((slug) => asked.delete(slug))
        }
      }),
    )
  }

  /** Asks for the slugs `delayMs` after the last call; a later call replaces the wait and the list. */
  function schedule(slugs: readonly string[]): void {
    wanted = slugs
    clearTimeout(timer)
    timer = setTimeout(() => {
      timer = undefined
      void fetchMissing(wanted)
    }, delayMs)
  }

  function cancel(): void {
    clearTimeout(timer)
    timer = undefined
  }

  return { fetchMissing, schedule, cancel }
}
