// From the recognised boxes of a riven card to its weapon and stat lines: rows are read for
// numbers and the stat names around them, signs are settled, and values that lost or gained a
// decimal point are brought back into the band the stat can roll.
import { groupOcrRows, joinOcrRow } from './ocr_rows'
import { holdsWord, matchRivenStat, normalizeOcrText, parseStatNumbers, type StatNumber } from './ocr_text'
import { fullRankMagnitude, fullRankShare, multiplierFor } from './riven_expect'
import type { OcrLine } from './riven_api'
import { ROLL_MULTIPLIERS, type RivenStat, type ShapeKey, type WeaponClass } from './riven_stats'
import type { RivenWeapon } from './riven_weapons'
import { detectRivenWeapon } from './weapon_detect'

export interface RivenLine {
  stat: RivenStat | null
  value: number
  neg: boolean
  rawName: string
}

export interface ParsedRiven {
  weapon: RivenWeapon | null
  lines: RivenLine[]
  suspectNeg: boolean
}

const MAX_NUMBERS_PER_ROW = 3
const UNKNOWN_VALUE_LIMIT = 800
const MAX_LINES = 4
const REPAIR_LOW = 0.85
const REPAIR_HIGH = 1.18
const NOISE = /段位|等级|循环|赤毒|杜卡德|内融|容差|ENDO|KUVA|MR|EXP|阶/i

// A bracketed part stays when it names a stat (a melee name in brackets), else it is dropped.
function treatBrackets(text: string, cls: WeaponClass | undefined): string {
  const keepStat = (_: string, inner: string) => (matchRivenStat(inner, cls) ? inner : '')
  return text
    .replace(/[（(]([^（）()]*)[）)]/g, keepStat)
    .replace(/[（(]([^（）()]*)$/, keepStat)
    .replace(/[）)]/g, '')
}

function isNoise(rawName: string, value: number): boolean {
  const words = rawName.replace(/[^一-龥A-Za-z]/g, '')
  return words.length < 2 || NOISE.test(rawName) || rawName.endsWith('次') || value > UNKNOWN_VALUE_LIMIT
}

function lineOf(number: StatNumber, cls: WeaponClass | undefined): RivenLine | null {
  const fromName = holdsWord(number.name) ? matchRivenStat(number.name, cls) : null
  const fromPreName = !fromName && holdsWord(number.preName) ? matchRivenStat(number.preName, cls) : null
  const stat = fromName ?? fromPreName
  const rawName = fromName ? number.name : fromPreName ? number.preName : holdsWord(number.name) ? number.name : number.preName
  if (!stat && isNoise(rawName, number.value)) return null
  let neg = number.sign === '-'
  let value = number.value
  // "x1.25" on the card is a multiplier: +25 %, and "x0.75" is -25 %.
  if (/[x×]/i.test(number.sign) && number.decimal) {
    neg = value < 1
    value = Math.round(Math.abs(value - 1) * 100 * 10) / 10
  }
  if (stat?.signFlip) neg = !neg
  if (stat?.malusOnly) neg = true
  if (stat?.bonusOnly || stat?.spliced) neg = false
  return { stat, value, neg, rawName }
}

function rowLines(row: readonly OcrLine[], weapon: RivenWeapon | null): RivenLine[] {
  const cls = weapon?.cls
  const text = treatBrackets(normalizeOcrText(joinOcrRow(row)), cls)
  if (text === '') return []
  const lower = text.toLowerCase()
  if (weapon && [weapon.zh, weapon.en].some((name) => lower.includes(normalizeOcrText(name).toLowerCase()))) return []
  const numbers = parseStatNumbers(text)
  if (numbers.length > MAX_NUMBERS_PER_ROW) return []
  return numbers.flatMap((number) => lineOf(number, cls) ?? [])
}

function uniqueLines(lines: readonly RivenLine[]): RivenLine[] {
  const seen = new Set<string>()
  const kept = lines.filter((line) => {
    const key = `${line.stat?.tag ?? line.rawName}${line.neg ? 'n' : 'p'}`
    if (seen.has(key)) return false
    seen.add(key)
    return true
  })
  return [...kept.filter((line) => line.stat), ...kept.filter((line) => !line.stat)]
}

/** The value itself when it lies in the stat's band, else the first near reading that does. */
export function repairRivenValue(stat: RivenStat, cls: WeaponClass, dispo: number, multiplier: number, value: number): number {
  const expected = fullRankMagnitude(stat, cls, dispo, multiplier)
  if (expected === 0) return value
  const inBand = (candidate: number) =>
    Number.isFinite(candidate) && Math.abs(candidate) >= REPAIR_LOW * expected && Math.abs(candidate) <= REPAIR_HIGH * expected
  if (inBand(value)) return value
  const written = String(value)
  const rewritten =
    written.length >= 2
      ? [written.slice(1), written.slice(0, -1), ...(written.includes('.') ? [] : [`${written.slice(0, -1)}.${written.slice(-1)}`])]
      : []
  return [value / 10, value * 10, ...rewritten.map(Number)].find(inBand) ?? value
}

function shapeOf(lines: readonly RivenLine[]): ShapeKey {
  const positives = Math.min(3, lines.filter((line) => !line.neg).length)
  const key = `${positives}p${lines.some((line) => line.neg) ? 1 : 0}n`
  return key in ROLL_MULTIPLIERS ? (key as ShapeKey) : '3p0n'
}

// Repair assumes a card at full rank. The values of a card that is not (an unranked card reads
// about a ninth of them) cluster below the band, and "repairing" them would multiply them by ten
// and hide the rank, so such a card keeps its values as read.
function repaired(lines: readonly RivenLine[], weapon: RivenWeapon): RivenLine[] {
  const pair = ROLL_MULTIPLIERS[shapeOf(lines)]
  const share = fullRankShare(lines, weapon.cls, weapon.dispo, pair)
  if (share !== null && share < REPAIR_LOW) return [...lines]
  return lines.map((line) =>
    line.stat && line.stat.bases[weapon.cls] !== undefined && line.value !== 0
      ? { ...line, value: repairRivenValue(line.stat, weapon.cls, weapon.dispo, multiplierFor(pair, line.neg), line.value) }
      : line,
  )
}

export function parseRivenLines(boxes: readonly OcrLine[], weapons: readonly RivenWeapon[]): ParsedRiven {
  const weapon = detectRivenWeapon(
    boxes.map((box) => box.text),
    weapons,
  )
  let lines = uniqueLines(groupOcrRows(boxes).flatMap((row) => rowLines(row, weapon)))
  // A riven has at most three positives: a fourth line whose minus was not read is negative.
  const suspectNeg = lines.length === MAX_LINES && lines.every((line) => !line.neg)
  if (suspectNeg) lines = lines.map((line, index) => (index === MAX_LINES - 1 ? { ...line, neg: true } : line))
  if (weapon) lines = repaired(lines, weapon)
  return { weapon, lines: lines.slice(0, MAX_LINES), suspectNeg }
}
