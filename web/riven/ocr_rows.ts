// Text boxes into card rows: boxes whose vertical centres lie close together form one row,
// read from left to right.
import { normalizeOcrText } from './ocr_text'
import type { OcrLine } from './riven_api'

const DEFAULT_HEIGHT = 16
const ROW_TOLERANCE = 0.75
const DASHES = new Set(['-', '~', '—', '–', '一', '¯', '_'])

// Only the first three corners are read: top left, top right, bottom right.
const middleY = (line: OcrLine) => (line.box[0][1] + line.box[2][1]) / 2
const middleX = (line: OcrLine) => (line.box[0][0] + line.box[1][0]) / 2
const heightOf = (line: OcrLine) => Math.abs(line.box[2][1] - line.box[0][1]) || DEFAULT_HEIGHT

export function groupOcrRows(lines: readonly OcrLine[]): OcrLine[][] {
  const sorted = [...lines].sort((a, b) => middleY(a) - middleY(b))
  const heights = sorted.map(heightOf).sort((a, b) => a - b)
  const tolerance = ROW_TOLERANCE * (heights[Math.floor(heights.length / 2)] ?? DEFAULT_HEIGHT)
  const rows: OcrLine[][] = []
  for (const line of sorted) {
    const row = rows.at(-1)
    if (row && Math.abs(middleY(line) - middleY(row[0])) <= tolerance) row.push(line)
    else rows.push([line])
  }
  return rows.map((row) => row.sort((a, b) => middleX(a) - middleX(b)))
}

/** The row's texts joined with " · "; a lone dash before a number becomes that number's minus. */
export function joinOcrRow(row: readonly OcrLine[]): string {
  const texts: string[] = []
  let minus = false
  row.forEach((line, index) => {
    const next = row[index + 1]
    if (DASHES.has(normalizeOcrText(line.text)) && next && /^\d/.test(normalizeOcrText(next.text))) {
      minus = true
      return
    }
    texts.push(minus ? `-${line.text}` : line.text)
    minus = false
  })
  return texts.join(' · ')
}
