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

export function compareRelicNames(a: string, b: string, era: string): number {
  const [eraA, codeA = ''] = a.split(/\s(.*)/)
  const [eraB, codeB = ''] = b.split(/\s(.*)/)
  const partsA = LETTERS_DIGITS.exec(codeA)
  const partsB = LETTERS_DIGITS.exec(codeB)
  const byCode =
    partsA && partsB
      ? partsA[1].localeCompare(partsB[1], 'en') || Number(partsA[2]) - Number(partsB[2])
      : codeA.localeCompare(codeB, 'en', { numeric: true })
  return byCode || eraOrder(eraA, era) - eraOrder(eraB, era)
}

export function suggestRelics(
  names: readonly string[],
  input: unknown,
  era = '古纪',
  { allEras = false, limit = 6 }: { allEras?: boolean; limit?: number } = {},
): string[] {
  const text = normalizeName(input)
  const inEra = (which: string) => names.filter((name) => name.startsWith(`${which} `))
  const sorted = (list: string[], first: string) => list.sort((a, b) => compareRelicNames(a, b, first)).slice(0, limit)
  const candidates = allEras ? [...names] : inEra(era)
  const codeOnly = CODE_ONLY.exec(text)
  if (codeOnly) {
    const code = `${codeOnly[1].toUpperCase()}${codeOnly[2]}`
    const hits = candidates.filter((name) => name.endsWith(` ${code}`))
    if (hits.length) return sorted(hits, era)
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
    return sorted(hits, match.era)
  }
  const lower = text.toLowerCase()
  return sorted(
    candidates.filter((name) => name.toLowerCase().includes(lower)),
    era,
  )
}
