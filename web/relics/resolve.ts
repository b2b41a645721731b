// Relic names typed by players: resolution to one relic, suggestions and their order.
import { ERA_ALIASES, PRESET_ERAS } from './vocab'
import { normalizeName } from './names'

export interface EraMatch {
  era: string
  name: string
}

const CODE_ONLY = /^([a-z])\s*(\d+)$/i
const AFTER_ERA = /^(?:[\s:_-]*[a-z]+\s*\d*)?$/i

export function matchEraPrefix(text: string): EraMatch | null {
  const lower = text.toLowerCase()
  for (const [era, spellings] of ERA_ALIASES) {
    for (const spelling of spellings) {
      const head = spelling.toLowerCase()
      if (lower.startsWith(head) && AFTER_ERA.test(lower.slice(head.length))) return { era, name: head }
    }
  }
  return null
}

function codeAfterEra(text: string, match: EraMatch): string {
  return text
    .slice(match.name.length)
    .trim()
    .replace(/^[\s:_-]+/, '')
    .toUpperCase()
    .replace(/\s+/g, '')
}

export function resolveRelicName(names: readonly string[], input: unknown, era = '古纪', strictEra = false): string | null {
  const text = normalizeName(input)
  if (!text) return null
  const lower = text.toLowerCase()
  const exact = names.find((name) => name.toLowerCase() === lower)
  if (exact) return strictEra && !exact.startsWith(`${era} `) ? null : exact
  const codeOnly = CODE_ONLY.exec(text)
  if (codeOnly) {
    const code = `${codeOnly[1].toUpperCase()}${codeOnly[2]}`
    if (names.includes(`${era} ${code}`)) return `${era} ${code}`
    if (strictEra) return null
    const elsewhere = names.filter((name) => name.endsWith(` ${code}`))
    return elsewhere.length === 1 ? elsewhere[0] : null
  }
  const match = matchEraPrefix(text)
  if (!match || (strictEra && match.era !== era)) return null
  const name = `${match.era} ${codeAfterEra(text, match)}`
  return names.includes(name) ? name : null
}

function eraOrder(era: string, first: string): number {
  // The chosen era leads; an unknown era (-1) comes next, before the six in their order.
  return era === first ? -2 : PRESET_ERAS.indexOf(era as (typeof PRESET_ERAS)[number])
}

const LETTERS_DIGITS = /^([A-Za-z]+)(\d+)$/
const english = new Intl.Collator('en')
const englishNumeric = new Intl.Collator('en', { numeric: true })

// What a relic name is ordered by, worked out once per name rather than once per comparison.
interface RelicOrderKey {
  era: string
  code: string
  /** The code's letters and number when it is letters then digits ("A1", "Lith" aside). */
  letters: string | null
  number: number
}

function orderKey(name: string): RelicOrderKey {
  const [era, code = ''] = name.split(/\s(.*)/)
  const parts = LETTERS_DIGITS.exec(code)
  return { era, code, letters: parts ? parts[1] : null, number: parts ? Number(parts[2]) : 0 }
}

function compareKeys(a: RelicOrderKey, b: RelicOrderKey, era: string): number {
  const byCode =
    a.letters !== null && b.letters !== null
      ? english.compare(a.letters, b.letters) || a.number - b.number
      : englishNumeric.compare(a.code, b.code)
  return byCode || eraOrder(a.era, era) - eraOrder(b.era, era)
}

export function compareRelicNames(a: string, b: string, era: string): number {
  return compareKeys(orderKey(a), orderKey(b), era)
}

function firstInOrder(names: readonly string[], era: string, limit: number): string[] {
  return names
    .map((name) => ({ name, key: orderKey(name) }))
    .sort((a, b) => compareKeys(a.key, b.key, era))
    .slice(0, limit)
    .map(({ name }) => name)
}

export function suggestRelics(
  names: readonly string[],
  input: unknown,
  era = '古纪',
  { allEras = false, limit = 6 }: { allEras?: boolean; limit?: number } = {},
): string[] {
  const text = normalizeName(input)
  const inEra = (which: string) => names.filter((name) => name.startsWith(`${which} `))
  const candidates = allEras ? names : inEra(era)
  const codeOnly = CODE_ONLY.exec(text)
  if (codeOnly) {
    const code = `${codeOnly[1].toUpperCase()}${codeOnly[2]}`
    const hits = candidates.filter((name) => name.endsWith(` ${code}`))
    if (hits.length) return firstInOrder(hits, era, limit)
  }
  const match = matchEraPrefix(text)
  if (match) {
    const code = codeAfterEra(text, match)
    const hits = inEra(match.era).filter((name) =>
      name
        .slice(match.era.length + 1)
        .toUpperCase()
        .startsWith(code),
    )
    return firstInOrder(hits, match.era, limit)
  }
  const lower = text.toLowerCase()
  return firstInOrder(
    candidates.filter((name) => name.toLowerCase().includes(lower)),
    era,
    limit,
  )
}
