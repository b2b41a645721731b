// Text recognition of screenshots through the service, and the riven reading of its answer.
// A service that cannot answer is told apart from an image with nothing readable on it.
import { normalizeError } from '../account/api_error'
import { rivenApi, type OcrLine } from './riven_api'
import { parseRivenLines, type RivenLine } from './riven_lines'
import { loadRivenWeapons, type RivenWeapon } from './riven_weapons'

export const OCR_UNAVAILABLE = 'OCR 服务不可用——请确认站点已启动（OCR 随站点自动拉起）'

const MIN_SCORE = 0.4
const LOW_CONFIDENCE = 0.65

/** The accepted boxes (possibly none), or why the service gave no usable answer. */
export type OcrOutcome = { ok: true; lines: OcrLine[]; lowestScore: number | null } | { ok: false; message: string }

export interface RivenOcrResult {
  weapon: RivenWeapon | null
  lines: RivenLine[]
  suspectNeg: boolean
  raw: string
  lowConf: boolean
}

const isPoint = (point: unknown) => Array.isArray(point) && point.length >= 2 && point.every((part) => Number.isFinite(part))

function isOcrLine(line: unknown): line is OcrLine {
  if (typeof line !== 'object' || line === null) return false
  const { text, score, box } = line as Record<string, unknown>
  return typeof text === 'string' && Number.isFinite(score) && Array.isArray(box) && box.length >= 3 && box.every(isPoint)
}

/** The service call: boxes scoring at least 0.4, in the service's order. Never rejects. */
export async function requestOcr(image: Blob): Promise<OcrOutcome> {
  let answer: unknown
  try {
    answer = await rivenApi.ocr(image)
  } catch (error) {
    return { ok: false, message: normalizeError(error).message }
  }
  const lines = typeof answer === 'object' && answer !== null ? Reflect.get(answer, 'lines') : undefined
  if (!Array.isArray(lines)) return { ok: false, message: OCR_UNAVAILABLE }
  const accepted = lines.filter(isOcrLine).filter((line) => line.score >= MIN_SCORE)
  const lowestScore = accepted.length ? Math.min(...accepted.map((line) => line.score)) : null
  return { ok: true, lines: accepted, lowestScore }
}

/** What the screenshot dialogs use: the accepted boxes, or the failure of the service. */
export const ocrLines: (image: Blob) => Promise<OcrOutcome> = requestOcr

/** The weapon and stat lines of a riven card screenshot; progress is reported as 8, 85 and 100. */
export async function recognizeRiven(image: Blob, onProgress: (percent: number) => void = () => undefined): Promise<RivenOcrResult> {
  onProgress(8)
  const [weapons, outcome] = await Promise.all([loadRivenWeapons(), requestOcr(image)])
  if (!outcome.ok) throw new Error(OCR_UNAVAILABLE)
  onProgress(85)
  const parsed = parseRivenLines(outcome.lines, weapons)
  onProgress(100)
  const lowConf = (outcome.lowestScore !== null && outcome.lowestScore < LOW_CONFIDENCE) || parsed.suspectNeg
  return { ...parsed, raw: outcome.lines.map((line) => line.text).join('\n'), lowConf }
}
