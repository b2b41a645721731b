// Quote requests: chunks of 60 slugs, two requests at a time, and the retry passes for
// quotes the service is still working on.
import { normalizeQuote, type Quote, type QuoteAnswer } from './quote'

export const QUOTE_CHUNK = 60
export const QUOTE_RETRY_MS = 2500
export const QUOTE_RETRY_PASSES = 10
/** A slug answered stale or missing is not asked again sooner than this by a later call. */
export const QUOTE_MIN_GAP_MS = 15_000

const WAITING = new Set(['refreshing', 'stale', 'missing'])
const ASK_AGAIN = new Set([...WAITING, 'error'])

export interface QuotesAnswer {
  status?: string
  data?: QuoteAnswer[]
}

export type ReadQuotes = (slugs: readonly string[], refresh: boolean) => Promise<QuotesAnswer>

export interface QuoteRequestsOptions {
  read: ReadQuotes
  cache: Map<string, Quote>
  now?: () => number
}

export function createQuoteRequests({ read, cache, now = Date.now }: QuoteRequestsOptions) {
  const inFlight = new Set<string>()
  const pending = new Set<string>()
  const askedAt = new Map<string, number>()
  let timer: ReturnType<typeof setTimeout> | undefined
  let passes = 0

  async function fetchQuotes(slugs: string[], force: boolean): Promise<QuotesAnswer> {
    const chunks: string[][] = []
    for (let i = 0; i < slugs.length; i += QUOTE_CHUNK) chunks.push(slugs.slice(i, i + QUOTE_CHUNK))
    const answers: QuotesAnswer[] = []
    for (let i = 0; i < chunks.length; i += 2) {
      const pair = chunks.slice(i, i + 2).map((chunk) => read(chunk, force))
      answers.push(...(await Promise.all(pair)))
    }
    return {
      status: answers.some((answer) => answer.status === 'partial') ? 'partial' : 'ok',
      data: answers.flatMap((answer) => answer.data ?? []),
    }
  }

  /** Stores the answer and gives the slugs still being worked on by the service. */
  function merge(answer: QuotesAnswer): Set<string> {
    const waiting = new Set<string>()
    for (const entry of answer.data ?? []) {
      const quote = normalizeQuote(entry)
      if (!quote.slug) continue
      cache.set(quote.slug, quote)
      if (WAITING.has(quote.status)) waiting.add(quote.slug)
    }
    return waiting
  }

  function scheduleRetry(): void {
    if (pending.size === 0) {
      passes = 0
      return
    }
    if (timer !== undefined || passes >= QUOTE_RETRY_PASSES) return
    timer = setTimeout(async () => {
      timer = undefined
      passes += 1
      try {
        const waiting = merge(await fetchQuotes([...pending], false))
        pending.clear()
        for (const slug of waiting) pending.add(slug)
      } catch {
        // The pending slugs stay for the next pass.
      }
      scheduleRetry()
    }, QUOTE_RETRY_MS)
  }

  function wanted(slug: string, force: boolean): boolean {
    if (inFlight.has(slug)) return false
    if (force) return true
    const cached = cache.get(slug)
    if (!cached) return true
    if (!ASK_AGAIN.has(cached.status)) return false
    if (cached.status === 'error') return true
    // The pages' one-second tickers call again and again while the service reports a quote
    // stale or missing; the retry passes already follow it, so a later call waits its turn.
    return now() - (askedAt.get(slug) ?? Number.NEGATIVE_INFINITY) >= QUOTE_MIN_GAP_MS
  }

  async function ensureQuotes(slugs: readonly string[], { force = false } = {}): Promise<void> {
    const ask = [...new Set(slugs.map((slug) => slug.toLowerCase()).filter(Boolean))].filter((slug) => wanted(slug, force))
    if (ask.length === 0) return
    for (const slug of ask) {
      inFlight.add(slug)
      askedAt.set(slug, now())
    }
    try {
      const waiting = merge(await fetchQuotes(ask, force))
      for (const slug of waiting) pending.add(slug)
      passes = 0
      scheduleRetry()
    } finally {
      for (const slug of ask) inFlight.delete(slug)
    }
  }

  return { ensureQuotes }
}
