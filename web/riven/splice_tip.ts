// The splice tip's words and where it sits: it opens near the middle of the window and may be
// dragged by its head, but never out of reach.
import { clamp } from './riven_expect'
import type { RivenStat, WeaponClass } from './riven_stats'

export interface Viewport {
  width: number
  height: number
}

export interface Point {
  left: number
  top: number
}

export const SPLICE_TIP_WIDTH = 280
const EDGE = 8
const TOP_EDGE = 48

export function spliceTipStart(view: Viewport): Point {
  return { left: Math.max(8, Math.round((view.width - SPLICE_TIP_WIDTH) / 2)), top: Math.max(60, Math.round(view.height * 0.18)) }
}

/** The tip moved to `wanted`, kept 8 px inside the left, right and bottom edges and 48 px below the top. */
export function keptInView(wanted: Point, size: Viewport, view: Viewport): Point {
  return {
    left: clamp(wanted.left, EDGE, Math.max(EDGE, view.width - size.width - EDGE)),
    top: clamp(wanted.top, TOP_EDGE, Math.max(TOP_EDGE, view.height - size.height - EDGE)),
  }
}

/** The result's base for the class, else its rifle base, else its first one, as the tip shows it. */
export function spliceBaseText(stat: RivenStat, cls: WeaponClass | null): string {
  const base = (cls ? stat.bases[cls] : undefined) ?? stat.bases.rifle ?? Object.values(stat.bases)[0]
  if (base === undefined) return '—'
  return stat.unit === 'flat' ? `+${base} ${stat.unitZh ?? ''}`.trimEnd() : `+${base}%`
}
