// Where each line of the riven page sits in its legal roll band, as the bar under the line
// shows it: the marker, its words and its tooltip.
import { clamp } from './riven_expect'
import type { GradedLine } from './riven_grade'
import { expectedRangeText } from './riven_shape'
import type { RivenStat } from './riven_stats'

export type LineBand = { marker: number; text: string; tooltip: string } | { note: string }

export function lineBand(line: { stat: RivenStat | null; neg: boolean }, graded: GradedLine | undefined): LineBand | null {
  if (!graded) return null
  const { bandPct, expected, rollPct, note } = graded
  if (bandPct === null || expected === null || !line.stat) return note ? { note } : null
  const marker = clamp(bandPct, 0, 100)
  const head = !line.neg ? `带内 ${Math.round(marker)}%` : line.stat.neg === 'harmless' ? '免费负' : `诅咒 ${Math.round(marker)}%`
  const outside = bandPct < -1 || bandPct > 101 ? ' · 越界' : ''
  const range = `区间 ${expectedRangeText(expected, line.neg)}`
  const tooltip = line.neg
    ? `${range} · 诅咒强度越高词条越伤（免费负除外）`
    : `${range} · 带内位置 ${Math.round(bandPct)}% · 距顶 roll ${rollPct}%`
  return { marker, text: `${head}${outside}${note ? ` · ${note}` : ''}`, tooltip }
}
