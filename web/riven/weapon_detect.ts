// Which weapon a riven card names: its Chinese name in the card's title, or an English name
// standing as a word of its own, with a looser second pass for partly misread titles.
import { HAN, hanCount, normalizeOcrText } from './ocr_text'
import type { RivenWeapon } from './riven_weapons'

interface CardText {
  haystack: string
  title: string
  words: string
}

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')

function standsAsWord(name: string, words: string): boolean {
  return new RegExp(`(?<![a-z])${escape(name)}(?![a-z])`).test(words)
}

const startsWithWordChar = (name: string) => /^[a-z0-9]/.test(name)
const hanOf = (text: string) => (text.match(HAN) ?? []).join('')
const isBase = (weapon: RivenWeapon) => weapon.en === weapon.family

function folded(name: string): string {
  return normalizeOcrText(name).toLowerCase()
}

// The heaviest candidate wins; on equal weight a family's base entry takes over from a variant.
function better(weight: number, weapon: RivenWeapon, best: { weight: number; weapon: RivenWeapon } | null): boolean {
  return !best || weight > best.weight || (weight === best.weight && isBase(weapon) && !isBase(best.weapon))
}

function exactMatch(card: CardText, weapons: readonly RivenWeapon[]): RivenWeapon | null {
  let best: { weight: number; weapon: RivenWeapon } | null = null
  for (const weapon of weapons) {
    for (const name of [weapon.zh, weapon.en, weapon.family].map(folded)) {
      if (name.length < 2) continue
      const han = hanCount(name)
      const found =
        han >= 2
          ? card.title.includes(hanOf(name))
          : startsWithWordChar(name)
            ? standsAsWord(name, card.words)
            : card.haystack.includes(name)
      const weight = han >= 2 ? han : name.length
      if (found && better(weight, weapon, best)) best = { weight, weapon }
    }
  }
  return best?.weapon ?? null
}

function shareNeeded(han: number): number {
  if (han <= 2) return 1
  return han === 3 ? 0.66 : 0.7
}

function looseMatch(card: CardText, weapons: readonly RivenWeapon[]): RivenWeapon | null {
  let best: { weight: number; weapon: RivenWeapon } | null = null
  for (const weapon of weapons) {
    for (const name of [weapon.zh, weapon.en].map(folded)) {
      if (name.length < 2 || (startsWithWordChar(name) && !standsAsWord(name, card.words))) continue
      const han = [...hanOf(name)]
      if (han.length === 0) continue
      const share = han.filter((char) => card.haystack.includes(char)).length / han.length
      if (share >= shareNeeded(han.length) && better(share, weapon, best)) best = { weight: share, weapon }
    }
  }
  return best?.weapon ?? null
}

/** The weapon named by the texts of the accepted boxes, in the service's order, or null. */
export function detectRivenWeapon(texts: readonly string[], weapons: readonly RivenWeapon[]): RivenWeapon | null {
  const joined = texts.join('\n')
  const haystack = folded(joined)
  if (haystack === '') return null
  const card = { haystack, title: hanOf(texts.slice(0, 2).join('')), words: joined.toLowerCase().replace(/\s+/g, ' ') }
  return exactMatch(card, weapons) ?? looseMatch(card, weapons)
}
