// Recognised text as the riven clean-up reads it: one spelling for look-alike characters,
// stat names matched loosely, and the numbers of a row with the words around them.
import { RIVEN_STATS, type RivenStat, type WeaponClass } from './riven_stats'

const WIDE_FORMS: readonly [RegExp, string][] = [
  [/％/g, '%'],
  [/＋/g, '+'],
  [/[－—–]/g, '-'],
]

// Traditional characters the recogniser may read on a card, each followed by its simplified form.
const TRADITIONAL_PAIRS = '傷伤擊击機机幾几狀状態态間间連连發发載载數数彈弹藥药滿满裝装範范圍围後后動动變变'
const SIMPLIFIED = new Map([...TRADITIONAL_PAIRS.matchAll(/(.)(.)/gu)].map(([, traditional, simplified]) => [traditional, simplified]))
const TRADITIONAL = new RegExp(`[${[...SIMPLIFIED.keys()].join('')}]`, 'g')

export const HAN = /[一-龥]/g

export function normalizeOcrText(text: string): string {
  let out = WIDE_FORMS.reduce((current, [pattern, ascii]) => current.replace(pattern, ascii), text)
  out = out.replace(TRADITIONAL, (char) => SIMPLIFIED.get(char) ?? char)
  out = out.replace(/[lI|](?=\d)/g, '1').replace(/O(?=\d)/g, '0')
  return out.replace(/\s+/g, '')
}

export function hanCount(text: string): number {
  return text.match(HAN)?.length ?? 0
}

/** Whether the text holds a Han character or an ASCII letter. */
export function holdsWord(text: string): boolean {
  return /[一-龥A-Za-z]/.test(text)
}

function namesOf(stat: RivenStat): string[] {
  return [stat.zh, stat.en, stat.meleeZh, ...(stat.aliases ?? [])].filter((name): name is string => Boolean(name)).map(normalizeOcrText)
}

function nameScore(name: string, text: string): number {
  if (name === text) return 1
  if (name.length >= 3 && text.includes(name)) return 0.9
  if (text.length >= 3 && name.includes(text)) return 0.9
  const chars = [...name]
  const present = chars.filter((char) => text.includes(char)).length
  return 0.85 * (present / chars.length) * Math.min(1, chars.length / [...text].length)
}

/** The stat a text names, among the stats the class can roll (all without a class), or null. */
export function matchRivenStat(text: string, cls?: WeaponClass | null): RivenStat | null {
  const cleaned = normalizeOcrText(text).replace(/[·•]/g, '')
  if (cleaned === '') return null
  let best: { stat: RivenStat; score: number } | null = null
  for (const stat of RIVEN_STATS) {
    if (cls && stat.bases[cls] === undefined) continue
    for (const name of namesOf(stat)) {
      const score = nameScore(name, cleaned)
      if (!best || score > best.score) best = { stat, score }
    }
  }
  return best && best.score >= 0.6 ? best.stat : null
}

export interface StatNumber {
  /** The optional "+" or "-" and the optional "x" or "×" before the digits. */
  sign: string
  value: number
  decimal: boolean
  /** The text after the number, up to the next number. */
  name: string
  /** The text before the number, from the previous number. */
  preName: string
}

const NUMBER = /([+-]?[x×]?)(\d+(?:\.\d+)?)(%|秒|米|s|m|倍)?/gi

export function parseStatNumbers(text: string): StatNumber[] {
  const matches = [...text.matchAll(NUMBER)]
  return matches
    .map((match, index) => {
      const start = match.index
      const end = start + match[0].length
      const previousEnd = index === 0 ? 0 : matches[index - 1].index + matches[index - 1][0].length
      const nextStart = index + 1 < matches.length ? matches[index + 1].index : text.length
      return {
        sign: match[1],
        value: Number(match[2]),
        decimal: match[2].includes('.'),
        name: text.slice(end, nextStart),
        preName: text.slice(previousEnd, start),
      }
    })
    .filter((number) => number.name !== '' || number.preName !== '')
}
