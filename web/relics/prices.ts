// Prices, ducats and chances of rewards, read from the cached market quotes.
import { normalizeName, slugFromName, withoutQuantity } from './names'
import type { Quote } from './quote'
import { chanceAt } from './relic_table'

export { chanceAt }

/** Anything the pages price: a name, or a record with a slug or names. */
export type Priced = string | { slug?: string; name?: string; nameEn?: string; ducats?: number } | null | undefined

export function createPrices(cache: ReadonlyMap<string, Quote>, catalogSlugByKey: ReadonlyMap<string, string>) {
  function slugOf(x: Priced): string {
    if (!x) return ''
    if (typeof x === 'string') return slugFromName(withoutQuantity(normalizeName(x)), catalogSlugByKey)
    if (x.slug) return x.slug.toLowerCase()
    return slugFromName(withoutQuantity(normalizeName(x.nameEn || x.name)), catalogSlugByKey)
  }

  const quoteOf = (slug: string): Quote | undefined => cache.get(String(slug ?? '').toLowerCase())
  const priceOfSlug = (slug: string) => quoteOf(slug)?.price ?? 0
  const ducatsOfSlug = (slug: string) => quoteOf(slug)?.ducats ?? 0
  const priceOf = (x: Priced) => (x ? priceOfSlug(slugOf(x)) : 0)

  function ducatsOf(x: Priced): number {
    if (!x) return 0
    const quote = quoteOf(slugOf(x))
    const ducats = quote ? quote.ducats : typeof x === 'string' ? 0 : x.ducats
    return typeof ducats === 'number' && ducats > 0 ? ducats : 0
  }

  /** Ducats per platinum, against the mean of the cheapest offers when there are any. */
  function ducatPlatRatio(x: Priced): number {
    if (!x) return 0
    const slug = slugOf(x)
    const samples = (quoteOf(slug)?.samples ?? []).filter((sample) => sample.price > 0)
    const reference = samples.length ? samples.reduce((sum, sample) => sum + sample.price, 0) / samples.length : priceOfSlug(slug)
    return reference > 0 ? ducatsOf(x) / reference : 0
  }

  return { slugOf, quoteOf, priceOfSlug, ducatsOfSlug, priceOf, ducatsOf, ducatPlatRatio }
}

export type Prices = ReturnType<typeof createPrices>
