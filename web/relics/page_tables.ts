// The drop table and catalogue as the relic pages start them: each read once per page life,
// shared with every other page that already asked; the catalogue is not waited for.
import type { RelicState } from './relic_table'
import { useRelicStore } from './store'

export async function ensureRelicTable(relics: ReturnType<typeof useRelicStore>): Promise<RelicState['status']> {
  if (relics.catalogState.status !== 'ok') void relics.loadMarketCatalog()
  return relics.relicState.status === 'ok' ? 'ok' : relics.loadRelics()
}

/** Settles with `work` or after `ms`, whichever comes first; the timer ends either way. */
export async function atMost(work: Promise<unknown>, ms: number): Promise<void> {
  let timer: ReturnType<typeof setTimeout> | undefined
  const limit = new Promise<void>((done) => (timer = setTimeout(done, ms)))
  await Promise.race([work.catch(() => undefined), limit])
  clearTimeout(timer)
}

export const prefersReducedMotion = () => window.matchMedia?.('(prefers-reduced-motion: reduce)').matches ?? false
