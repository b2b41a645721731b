// Reading the adversary vendors' shop list from a screenshot's recognised lines: lines become
// rows, each row's weapon takes the nearest element and per cent marks.
import type { OcrLine } from '../riven/riven_api'
import { ADVERSARY_ELEMENTS } from './adversary'

export interface ShotWeapon {
  en: string
  zh: string
}

export interface ShotEntry {
  elem: string | null
  pct: number | null
}

interface Cell {
  text: string
  x: number
  y: number
}

interface Mark {
  y: number
  x: number
  elem: string | null
  pct: number | null
}

const MIN_SCORE = 0.4
const SHORT_WORDS: ReadonlyArray<[string, string]> = [
  ['火电', 'heat'],
  ['电', 'electric'],
  ['冰', 'cold'],
  ['毒', 'toxin'],
  ['火', 'heat'],
]

/** A per cent entered or read: whole and within 1..99 as the service keeps it, else none. */
export function roundPct(value: number | null | undefined): number | null {
  if (typeof value !== 'number' || !Number.isFinite(value)) return null
  const whole = Math.min(99, Math.round(value))
  return whole >= 1 ? whole : null
}

function elementIn(text: string): string | null {
  return (
    ADVERSARY_ELEMENTS.find((element) => text.includes(element.zh))?.k ?? SHORT_WORDS.find(([word]) => text.includes(word))?.[1] ?? null
  )
}

function pctIn(text: string): number | null {
  const found = /(\d{1,2}(?:\.\d+)?)\s*%/.exec(text)
  return found ? roundPct(Number(found[1])) : null
}

const shortName = (zh: string) => zh.replace(/^(信条|终幕)[·•]/, '')
const compact = (text: string) => text.toLowerCase().replace(/\s+/g, '')

export function readAdversaryShot(lines: readonly OcrLine[], weapons: readonly ShotWeapon[]) {
  const kept = lines
    .filter((line) => line.score >= MIN_SCORE && line.text.trim() !== '')
    .map((line) => {
      const [a, b, c] = line.box
      return { text: line.text, x: (a[0] + b[0]) / 2, y: (a[1] + c[1]) / 2, h: Math.abs(c[1] - a[1]) || 16 }
    })
  const heights = kept.map((line) => line.h).sort((p, q) => p - q)
  const median = heights.length ? heights[Math.floor(heights.length / 2)] : 16

  const rows: { y: number; cells: Cell[] }[] = []
  for (const line of [...kept].sort((p, q) => p.y - q.y)) {
    const row = rows.find((candidate) => Math.abs(candidate.y - line.y) <= 0.75 * median)
    if (row) {
      row.cells.push(line)
      row.y = row.cells.reduce((sum, cell) => sum + cell.y, 0) / row.cells.length
    } else rows.push({ y: line.y, cells: [line] })
  }
  rows.forEach((row) => row.cells.sort((p, q) => p.x - q.x))

  const marks: Mark[] = rows.flatMap((row) =>
    row.cells.flatMap((cell) => {
      const elem = elementIn(cell.text)
      const pct = pctIn(cell.text)
      return elem || pct !== null ? [{ y: row.y, x: cell.x, elem, pct }] : []
    }),
  )

  const entries = new Map<string, ShotEntry>()
  let hits = 0
  for (const weapon of weapons) {
    const short = shortName(weapon.zh)
    const english = compact(weapon.en)
    for (const row of rows) {
      const cell =
        row.cells.find(
          (candidate) => candidate.text.includes(short) || (english.length >= 4 && compact(candidate.text).includes(english)),
        ) ??
        (row.cells
          .map((c) => c.text)
          .join('')
          .includes(short) || compact(row.cells.map((c) => c.text).join('')).includes(english)
          ? row.cells[0]
          : null)
      if (!cell) continue
      hits++
      const entry = entries.get(weapon.en) ?? { elem: null, pct: null }
      const nearest = [...marks].sort((p, q) => score(p, row.y, cell.x) - score(q, row.y, cell.x))[0]
      if (nearest && Math.abs(nearest.y - row.y) <= 6 * median) {
        entry.elem ??= nearest.elem
        entry.pct ??= nearest.pct
      }
      for (const mark of marks) {
        if (entry.elem !== null && entry.pct !== null) break
        if (Math.abs(mark.y - row.y) > 6 * median) continue
        entry.elem ??= mark.elem
        entry.pct ??= mark.pct
      }
      entries.set(weapon.en, entry)
    }
  }
  return { entries, hits, weapons: weapons.length }
}

const score = (mark: Mark, y: number, x: number) => Math.abs(mark.y - y) * 2 + Math.abs(mark.x - x) * 0.5
