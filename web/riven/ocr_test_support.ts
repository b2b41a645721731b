// Recognised boxes as the service sends them, laid out like a riven card: one row per text,
// each box as wide as its text.
import type { OcrLine } from './riven_api'

export function ocrBox(text: string, x: number, y: number, score = 0.95, height = 20): OcrLine {
  const width = 18 * [...text].length
  return {
    text,
    score,
    box: [
      [x, y],
      [x + width, y],
      [x + width, y + height],
      [x, y + height],
    ],
  }
}

/** One box per text, a row apart, in reading order. */
export function cardBoxes(texts: readonly string[], score = 0.95): OcrLine[] {
  return texts.map((text, index) => ocrBox(text, 40, 40 + index * 40, score))
}
