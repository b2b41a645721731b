// Reading single recognised text boxes of a game screenshot: where a box sits, whether it is
// a relic line, and which room member it names.
import type { OcrLine } from '../riven/riven_api'
import { normalizeName } from '../relics/names'

export interface RelicLine {
  /** "<era> <CODE>", e.g. "古纪 A1". */
  relic: string
  /** The screen's word: 完整, 优良, 无暇 or 光辉; null when none was read. */
  refinement: string | null
}

const ERA_SPELLINGS: Record<string, string> = {
  古纪: '古纪',
  古紀: '古纪',
  前纪: '前纪',
  前紀: '前纪',
  中纪: '中纪',
  中紀: '中纪',
  后纪: '后纪',
  後纪: '后纪',
  後紀: '后纪',
  安魂: '安魂',
  先锋: '先锋',
  先鋒: '先锋',
}
const RELIC_LINE = new RegExp(`(${Object.keys(ERA_SPELLINGS).join('|')})\\s*([A-Za-z])(\\d{1,2})\\s*(?:遗物|遺物)`)
const REFINEMENT_WORD = /完整|优良|无暇|无瑕|無暇|無瑕|光辉|光輝/
// Applied in this order, each to its first occurrence: the screen's traditional and
// alternative spellings become the one word the screen uses most.
const REFINEMENT_SPELLINGS: ReadonlyArray<readonly [string, string]> = [
  ['無', '无'],
  ['无瑕', '无暇'],
  ['光輝', '光辉'],
]

// The squad screen names two refinements differently from the room: what the room's seat
// and chances understand, for every spelling the screen may show.
const ROOM_REFINEMENTS: Record<string, string> = {
  完整: '完整',
  优良: '精制',
  无暇: '无瑕',
  无瑕: '无瑕',
  無暇: '无瑕',
  無瑕: '无瑕',
  光辉: '光辉',
  光輝: '光辉',
}

/** The room's refinement for a word read off the screen, or null for a word it has none for. */
export function roomRefinementOf(word: string | null): string | null {
  return word === null ? null : (ROOM_REFINEMENTS[word] ?? null)
}

export function parseRelicLine(text: string): RelicLine | null {
  const match = RELIC_LINE.exec(text)
  if (!match) return null
  const relic = `${ERA_SPELLINGS[match[1]]} ${match[2].toUpperCase()}${match[3]}`
  const word = REFINEMENT_WORD.exec(text)?.[0]
  const refinement = word === undefined ? null : REFINEMENT_SPELLINGS.reduce((read, [from, to]) => read.replace(from, to), word)
  return { relic, refinement }
}

/** The middle of the box's top edge, horizontally. */
export const centreX = (line: OcrLine) => (line.box[0][0] + line.box[1][0]) / 2
/** The middle of the box between its top-left and bottom-right corners, vertically. */
export const centreY = (line: OcrLine) => (line.box[0][1] + line.box[2][1]) / 2

// Game screens lay players and rewards out side by side: a jump of more than an eighth of
// the width or so between neighbouring boxes starts the next column.
const COLUMN_GAP = 0.12

export function groupShotColumns(lines: readonly OcrLine[]): OcrLine[][] {
  const sorted = [...lines].sort((a, b) => centreX(a) - centreX(b))
  const gap = COLUMN_GAP * Math.max(1, ...sorted.map(centreX))
  const columns: OcrLine[][] = []
  for (const line of sorted) {
    const column = columns[columns.length - 1]
    if (column && centreX(line) - centreX(column[column.length - 1]) <= gap) column.push(line)
    else columns.push([line])
  }
  return columns
}

const length = (text: string) => [...text].length
// A single recognised character sits inside too many names to say whose it is; a name too
// short is inside too many texts.
const MIN_TEXT = 2
const MIN_NAME = 3

export function matchMemberName(text: string, names: readonly string[]): string | null {
  const seen = normalizeName(text).toLowerCase()
  if (length(seen) < MIN_TEXT) return null
  let best: { name: string; size: number } | null = null
  for (const name of names) {
    const own = normalizeName(name).toLowerCase()
    const size = length(own)
    if (size < MIN_NAME || !(seen.includes(own) || own.includes(seen))) continue
    if (!best || size > best.size) best = { name, size }
  }
  return best?.name ?? null
}
