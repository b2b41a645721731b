// Moving and resizing a floating relic panel with the pointer or the keyboard. Every step
// stores a position or size the window allows; the end of a gesture saves the panels.
import type { RelicPanel } from './panels'
import { panelPosition, panelSize, type PanelRect, type WindowSize } from './panel_geometry'

export interface Point {
  x: number
  y: number
}

export interface GestureDeps {
  view: () => WindowSize
  save: () => void
}

export interface Gesture {
  move: (to: Point) => void
  end: () => void
}

type Placed = Pick<RelicPanel, 'x' | 'y' | 'width' | 'height'>

function placeWithin(panel: Placed, x: number | null, y: number | null, index: number, view: WindowSize): void {
  const { left, top } = panelPosition(x, y, panelSize(panel, view), view, index)
  panel.x = left
  panel.y = top
}

/** `shown` is where the panel is drawn now; an unplaced panel starts from there. */
export function beginMove(panel: Placed, index: number, from: Point, shown: PanelRect, deps: GestureDeps): Gesture {
  const startX = panel.x ?? shown.left
  const startY = panel.y ?? shown.top
  return {
    move: (to) => placeWithin(panel, startX + to.x - from.x, startY + to.y - from.y, index, deps.view()),
    end: () => {
      placeWithin(panel, panel.x, panel.y, index, deps.view())
      deps.save()
    },
  }
}

function resizeTo(panel: Placed, width: number, height: number, index: number, view: WindowSize): void {
  const size = panelSize({ width, height }, view)
  panel.width = size.width
  panel.height = size.height
  placeWithin(panel, panel.x, panel.y, index, view)
}

export function beginResize(panel: Placed, index: number, from: Point, shown: PanelRect, deps: GestureDeps): Gesture {
  return {
    move: (to) => resizeTo(panel, shown.width + to.x - from.x, shown.height + to.y - from.y, index, deps.view()),
    end: deps.save,
  }
}

const KEY_STEPS: Record<string, Point> = {
  ArrowRight: { x: 1, y: 0 },
  ArrowLeft: { x: -1, y: 0 },
  ArrowDown: { x: 0, y: 1 },
  ArrowUp: { x: 0, y: -1 },
}

/** Resizes by 12 px a key press (48 with Shift); false for a key that does not resize. */
export function resizeByKey(panel: Placed, index: number, key: string, shift: boolean, deps: GestureDeps): boolean {
  const step = KEY_STEPS[key]
  if (!step) return false
  const by = shift ? 48 : 12
  const view = deps.view()
  const size = panelSize(panel, view)
  resizeTo(panel, size.width + step.x * by, size.height + step.y * by, index, view)
  deps.save()
  return true
}
