// Search over the reward and set indexes, nicknames included.
import { normalizeName, setBaseName } from './names'
import { aliasTargets } from './nicknames'
import type { PartSet, RewardEntry } from './reward_index'

export interface SearchContext {
  aliases: readonly [string, string][]
  priceOfSlug: (slug: string) => number
}

function score(texts: string[], terms: string[], exact: number, prefix: number): number {
  let best = 0
  for (const text of texts) {
    for (const term of terms) {
      if (text === term) best = Math.max(best, exact)
      else if (text.startsWith(term)) best = Math.max(best, prefix)
      else if (text.includes(term)) best = Math.max(best, 1)
    }
  }
  return best
}

// An entry's searchable texts in lower case, worked out once per entry rather than on every
// keystroke (the entries live as long as the table they were indexed from).
const lowered = new WeakMap<object, string[]>()
function lowerTexts(entry: object, values: () => string[]): string[] {
  let texts = lowered.get(entry)
  if (!texts) {
    texts = values()
      .filter(Boolean)
      .map((text) => text.toLowerCase())
    lowered.set(entry, texts)
  }
  return texts
}

const english = new Intl.Collator('en')

/** The `limit` best hits in order, each with its score; `order` breaks ties between equal scores. */
function bestHits<T extends object, K>(
  hits: { entry: T; score: number }[],
  tieKey: (entry: T) => K,
  order: (a: K, b: K) => number,
  limit: number,
): (T & { score: number })[] {
  if (hits.length === 0 || limit <= 0) return []
  // Only hits that can still make the cut need their tie key: a short query matches most of
  // the table, and reading a price for every entry would cost more than the search.
  const cutoff = hits.map((hit) => hit.score).sort((a, b) => b - a)[Math.min(limit, hits.length) - 1]
  return hits
    .filter((hit) => hit.score >= cutoff)
    .map((hit) => ({ ...hit, key: tieKey(hit.entry) }))
    .sort((a, b) => b.score - a.score || order(a.key, b.key))
    .slice(0, limit)
    .map(({ entry, score }) => ({ ...entry, score }))
}

export function searchRewards(entries: Iterable<RewardEntry>, query: unknown, context: SearchContext, limit = 8) {
  const q = normalizeName(query).toLowerCase()
  if (!q) return []
  const terms = [q, ...aliasTargets(context.aliases, q)]
  const hits: { entry: RewardEntry; score: number }[] = []
  for (const entry of entries) {
    const texts = lowerTexts(entry, () => [entry.name, entry.nameEn, entry.slug])
    const found = score(texts, terms, 2, 2)
    if (found) hits.push({ entry, score: found })
  }
  return bestHits(
    hits,
    (entry) => context.priceOfSlug(entry.slug),
    (a, b) => b - a,
    limit,
  )
}

export function searchSets(sets: Iterable<PartSet>, query: unknown, context: SearchContext, limit = 6) {
  const q = setBaseName(normalizeName(query)).toLowerCase()
  if (!q) return []
  const terms = [q, ...aliasTargets(context.aliases, q)]
  const hits: { entry: PartSet; score: number }[] = []
  for (const set of sets) {
    const texts = lowerTexts(set, () => [
      set.name,
      set.nameEn,
      set.nameZh,
      ...set.parts.flatMap((part) => [part.name, part.nameEn, part.slug]),
    ])
    const found = score(texts, terms, 3, 2)
    if (found) hits.push({ entry: set, score: found })
  }
  return bestHits(hits, (set) => set.name, english.compare, limit)
}
