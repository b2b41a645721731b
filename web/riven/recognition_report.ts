// What the riven page makes of a recognised card: its lines in the page's form, the status
// line under the recognition panel and the warning for a card that is not at full rank.
import { padLines, lineText, type PageLine } from './page_lines'
import type { RivenOcrResult } from './riven_ocr'
import { rankFactor } from './riven_shape'
import type { WeaponClass } from './riven_stats'

export function recognisedLines(result: RivenOcrResult, cls: WeaponClass | null | undefined): PageLine[] {
  return padLines(
    result.lines.map((line) => ({
      stat: line.stat,
      value: line.value === 0 ? null : line.value,
      neg: line.neg,
      locked: false,
      q: lineText(line.stat, cls),
    })),
  )
}

/** The status part of a card below full rank; empty at full rank. */
export function rankStatus(rank: number): string {
  if (rank >= 8) return ''
  return `·疑似 R${rank}（数值约满级 ${Math.round(rankFactor(rank) * 100)}%）——请上传满级截图，当前评级仅供参考`
}

export function rankWarning(rank: number): string {
  return `这张卡疑似未满级（约 R${rank}）——请在游戏里升到满级后重新截图分析`
}

export function recognitionStatus(result: RivenOcrResult, weaponName: string | null, rank: number): string {
  if (result.lines.length === 0) return '未识别到词条，请手动填写'
  const weapon = weaponName ? `·${weaponName}` : ''
  const doubt = result.suspectNeg ? '——负词条符号未识别，末行已按卡面规则判负，' : result.lowConf ? '——部分行置信度偏低，' : '——'
  return `识别到 ${result.lines.length} 条词条${weapon}${rankStatus(rank)}${doubt}请核对数值`
}

export type PickedImage = { image: File; notice?: string } | { image: null; error: string }

/** The first image among dropped or pasted files, and what to tell the user about the rest. */
export function firstImage(files: readonly File[]): PickedImage {
  const image = files.find((file) => file.type.startsWith('image/'))
  if (!image) return { image: null, error: '仅支持图片文件' }
  return files.length > 1 ? { image, notice: '检测到多个文件，仅识别第一张' } : { image }
}
