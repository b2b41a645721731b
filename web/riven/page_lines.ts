// The riven page's stat lines: two to four, each with its stat, value, sign, lock and the text
// of its stat field. The rules here are the card's own: at most three positives and one
// negative, one locked line, and values that follow the weapon's disposition.
import { RIVEN_STATS, statName, type RivenStat, type StatTier, type WeaponClass } from './riven_stats'
import type { RivenMetaEntry, RivenWeapon } from './riven_weapons'

export interface PageLine {
  stat: RivenStat | null
  value: number | null
  neg: boolean
  locked: boolean
  /** The text of the line's stat field. */
  q: string
}

export const MIN_LINES = 2
export const MAX_LINES = 4
const MAX_POSITIVES = 3
const MAX_STAT_OPTIONS = 40
const TIER_ORDER: readonly StatTier[] = ['S', 'A', 'B', 'C', 'D']
// Text characters of the picker, not icons: escaped so the pages' icon-glyph check stays strict.
const META_MARKS = { pos: ' \u2605', posOpt: ' \u2606', neg: ' \u25c7' }

export const TOO_MANY_POSITIVES = '紫卡最多 3 条正词条'

export function emptyLine(neg = false): PageLine {
  return { stat: null, value: null, neg, locked: false, q: '' }
}

export function padLines(lines: readonly PageLine[]): PageLine[] {
  const padded = lines.slice(0, MAX_LINES)
  while (padded.length < MIN_LINES) padded.push(emptyLine())
  return padded
}

/** Lines without a stat count: the sign is what a line holds a place for. */
const positives = (lines: readonly PageLine[]) => lines.filter((line) => !line.neg).length

export function addLine(lines: readonly PageLine[]): PageLine[] {
  if (lines.length >= MAX_LINES) return [...lines]
  return [...lines, emptyLine(positives(lines) >= MAX_POSITIVES)]
}

export function removeLine(lines: readonly PageLine[], index: number): PageLine[] {
  return padLines(lines.filter((_, at) => at !== index))
}

/** A positive line may turn negative only while no other negative line holds a stat. */
export function canMakeNegative(lines: readonly PageLine[], index: number): boolean {
  return lines[index].neg || !lines.some((line, at) => at !== index && line.neg && line.stat !== null)
}

export type SignChange = { lines: PageLine[]; refused?: undefined } | { refused: string; lines?: undefined }

export function flipSign(lines: readonly PageLine[], index: number): SignChange {
  const line = lines[index]
  if (line.neg && positives(lines) >= MAX_POSITIVES) return { refused: TOO_MANY_POSITIVES }
  if (!canMakeNegative(lines, index)) return { lines: [...lines] }
  return { lines: lines.map((entry, at) => (at === index ? { ...entry, neg: !entry.neg } : entry)) }
}

/** Locks a line with a stat and unlocks the rest; the locked line itself unlocks. */
export function toggleLock(lines: readonly PageLine[], index: number): PageLine[] {
  if (!lines[index].stat) return [...lines]
  const locking = !lines[index].locked
  return lines.map((line, at) => ({ ...line, locked: at === index && locking }))
}

export function metaMark(tag: string, meta: RivenMetaEntry | null): string {
  if (meta?.pos.includes(tag)) return META_MARKS.pos
  if (meta?.posOpt?.includes(tag)) return META_MARKS.posOpt
  return meta?.neg.includes(tag) ? META_MARKS.neg : ''
}

/** The stats the line's field offers: those the class can roll, not used by another line, matching the text. */
export function statOptions(cls: WeaponClass | null, lines: readonly PageLine[], index: number, typed: string): RivenStat[] {
  if (!cls) return []
  const text = typed.trim().toLowerCase()
  const used = new Set(lines.flatMap((line, at) => (at !== index && line.stat ? [line.stat.tag] : [])))
  const matches = (stat: RivenStat) =>
    [statName(stat, cls), stat.en, ...(stat.aliases ?? [])].some((name) => name.toLowerCase().includes(text))
  return RIVEN_STATS.filter((stat) => stat.bases[cls] !== undefined && !used.has(stat.tag) && matches(stat))
    .sort((a, b) => TIER_ORDER.indexOf(a.tier) - TIER_ORDER.indexOf(b.tier))
    .slice(0, MAX_STAT_OPTIONS)
}

export interface Rescaled {
  lines: PageLine[]
  ratio: number
  changed: boolean
}

/** The same card on another weapon of its family: every value follows the disposition. */
export function rescaleLines(lines: readonly PageLine[], from: RivenWeapon, to: RivenWeapon): Rescaled {
  const ratio = to.dispo / from.dispo
  let changed = false
  const scaled = lines.map((line) => {
    if (line.value === null || !Number.isFinite(line.value)) return line
    const places = line.stat?.unit === 'flat' ? 100 : 10
    const value = Math.round(line.value * ratio * places) / places
    if (value !== line.value) changed = true
    return { ...line, value }
  })
  return { lines: scaled, ratio, changed }
}

export function rescaleToast(weapon: RivenWeapon, ratio: number): string {
  return `数值已按 ${weapon.zh || weapon.en} 倾向换算（×${ratio.toFixed(3)}）`
}

/** The line's stat name in its field, as the weapon's class calls it. */
export function lineText(stat: RivenStat | null, cls: WeaponClass | null | undefined): string {
  return stat ? statName(stat, cls) : ''
}
