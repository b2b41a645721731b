// The rules of the hidden-parts dialog: the pages of hidden names, the suggestions for the
// field, the keyboard's moves through them, and the split of a name around the typed text.
import type { RewardEntry } from './reward_index'

export const HIDDEN_PAGE_SIZE = 16
export const HIDDEN_SUGGEST_LIMIT = 8

const zhCollator = new Intl.Collator('zh-Hans-CN')

export function sortedHidden(items: Iterable<string>): string[] {
  return [...items].sort(zhCollator.compare)
}

export const hiddenPageCount = (count: number) => Math.max(1, Math.ceil(count / HIDDEN_PAGE_SIZE))

/** A page number kept within the pages there are. */
export const clampPage = (page: number, count: number) => Math.min(Math.max(1, page), hiddenPageCount(count))

/** The names of one page, and null for each blank place that fills it to 16. */
export function hiddenPage(names: readonly string[], page: number): (string | null)[] {
  const start = (clampPage(page, names.length) - 1) * HIDDEN_PAGE_SIZE
  const slice: (string | null)[] = names.slice(start, start + HIDDEN_PAGE_SIZE)
  return [...slice, ...Array<null>(HIDDEN_PAGE_SIZE - slice.length).fill(null)]
}

/** Rewards not yet hidden whose Chinese or English name holds the text (any case), in index order. */
export function suggestHidden(rewards: readonly RewardEntry[], text: string, isHidden: (entry: RewardEntry) => boolean): RewardEntry[] {
  const wanted = text.trim().toLowerCase()
  if (!wanted) return []
  const out: RewardEntry[] = []
  for (const entry of rewards) {
    if (out.length === HIDDEN_SUGGEST_LIMIT) break
    if (isHidden(entry)) continue
    if (entry.name.toLowerCase().includes(wanted) || entry.nameEn.toLowerCase().includes(wanted)) out.push(entry)
  }
  return out
}

/** The next active suggestion, wrapping at both ends; -1 when there is none. */
export function moveActive(active: number, count: number, step: 1 | -1): number {
  if (count === 0) return -1
  if (active < 0) return step === 1 ? 0 : count - 1
  return (active + step + count) % count
}

/** The name cut around the first match of the query (any case), for a highlight made of text nodes. */
export function matchSegments(text: string, query: string): { text: string; hit: boolean }[] {
  const wanted = query.trim().toLowerCase()
  const at = wanted ? text.toLowerCase().indexOf(wanted) : -1
  if (at < 0) return [{ text, hit: false }]
  const end = at + wanted.length
  return [
    { text: text.slice(0, at), hit: false },
    { text: text.slice(at, end), hit: true },
    { text: text.slice(end), hit: false },
  ].filter((segment) => segment.text)
}
