// One market quote as the pages keep it, from whatever shape the service answered.

export type QuoteStatus = 'fresh' | 'empty' | 'stale' | 'missing' | 'refreshing' | 'error'

export interface QuoteSample {
  price: number
  volume: number
}

export interface Quote {
  slug: string
  price: number
  ducats: number
  status: QuoteStatus | string
  fetchedAt: string | null
  lastError: string | null
  samples: QuoteSample[]
  hasData: boolean
}

export interface QuoteAnswer {
  slug?: unknown
  price?: unknown
  top10Average?: unknown
  average?: unknown
  ducats?: unknown
  status?: unknown
  fetchedAt?: unknown
  lastError?: unknown
  error?: unknown
  top10?: unknown
  samples?: unknown
}

function positive(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : 0
}

function samplesOf(list: unknown): QuoteSample[] {
  if (!Array.isArray(list)) return []
  return list
    .map((entry) => ({ price: positive(entry?.price), volume: Math.max(1, positive(entry?.volume)) }))
    .filter((sample) => sample.price > 0)
    .sort((a, b) => a.price - b.price || b.volume - a.volume)
    .slice(0, 3)
}

const orNull = (value: unknown) => (value === undefined || value === null ? null : String(value))

export function normalizeQuote(answer: QuoteAnswer): Quote {
  const price = positive(answer.price ?? answer.top10Average ?? answer.average)
  const samples = samplesOf(answer.top10 ?? answer.samples)
  return {
    slug: String(answer.slug ?? '').toLowerCase(),
    price,
    ducats: positive(answer.ducats),
    status: typeof answer.status === 'string' && answer.status ? answer.status : price > 0 ? 'fresh' : 'empty',
    fetchedAt: orNull(answer.fetchedAt),
    lastError: orNull(answer.lastError ?? answer.error),
    samples,
    hasData: price > 0 || samples.length > 0,
  }
}
