// Recognised text boxes as the service answers them, placed where a test wants them.
import type { OcrLine } from '../riven/riven_api'

/** A box of 100 × 20 whose top edge is centred on x and whose middle is at y. */
export function boxAt(text: string, x: number, y = 100): OcrLine {
  return {
    text,
    score: 0.9,
    box: [
      [x - 50, y - 10],
      [x + 50, y - 10],
      [x + 50, y + 10],
      [x - 50, y + 10],
    ],
  }
}
