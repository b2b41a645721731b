// Where a floating relic panel sits and how large it is inside the window: pure layout maths.

export const PANEL_WIDTH = { min: 420, max: 860, default: 700 }
export const PANEL_HEIGHT = { min: 340, max: 720, default: 560 }
const EDGE = 12
const TOP_MARGIN = 72
const SHORT_WINDOW = 560
const MIN_AVAILABLE = { width: 280, height: 240 }
const CASCADE = { x: 16, stepX: 34, everyX: 5, stepY: 28, everyY: 6 }

export interface WindowSize {
  width: number
  height: number
}

export interface PanelRect {
  left: number
  top: number
  width: number
  height: number
}

export interface StoredGeometry {
  x: number | null
  y: number | null
  width: number | null
  height: number | null
}

/** Keeps v within lo..hi; when hi is below lo, lo wins. */
export const clamp = (v: number, lo: number, hi: number) => Math.min(Math.max(v, lo), Math.max(lo, hi))

export const topMargin = (view: WindowSize) => (view.height <= SHORT_WINDOW ? EDGE : TOP_MARGIN)

export function availableSize(view: WindowSize): WindowSize {
  return { width: Math.max(MIN_AVAILABLE.width, view.width - 2 * EDGE), height: Math.max(MIN_AVAILABLE.height, view.height - 2 * EDGE) }
}

const finite = (n: number | null): n is number => typeof n === 'number' && Number.isFinite(n)

export function panelSize(stored: Pick<StoredGeometry, 'width' | 'height'>, view: WindowSize): WindowSize {
  const room = availableSize(view)
  const fit = (value: number | null, bounds: typeof PANEL_WIDTH, available: number) =>
    clamp(Math.round(finite(value) ? value : bounds.default), Math.min(bounds.min, available), Math.min(bounds.max, available))
  return { width: fit(stored.width, PANEL_WIDTH, room.width), height: fit(stored.height, PANEL_HEIGHT, room.height) }
}

/** The allowed position of a panel of this size; unplaced panels cascade by their index. */
export function panelPosition(x: number | null, y: number | null, size: WindowSize, view: WindowSize, index: number) {
  const top = topMargin(view)
  const left = finite(x) ? x : CASCADE.x + (index % CASCADE.everyX) * CASCADE.stepX
  const upper = finite(y) ? y : top + (index % CASCADE.everyY) * CASCADE.stepY
  return {
    left: clamp(left, EDGE, Math.max(EDGE, view.width - size.width - EDGE)),
    top: clamp(upper, top, Math.max(top, view.height - size.height - EDGE)),
  }
}

export function panelRect(stored: StoredGeometry, view: WindowSize, index: number): PanelRect {
  const size = panelSize(stored, view)
  return { ...panelPosition(stored.x, stored.y, size, view, index), ...size }
}
