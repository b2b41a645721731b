// The overlay's geometry: the dragged rectangle in CSS pixels of the window, and its size
// in pixels of the captured image, which the overlay shows stretched over the whole window.
import type { SnipRect } from '../bridge/commands'

export interface Point {
  x: number
  y: number
}

/** x, y, w, h in CSS pixels; w and h never negative. */
export interface Selection {
  x: number
  y: number
  w: number
  h: number
}

/** A drag smaller than this in either direction (CSS pixels) selects nothing. */
export const MIN_DRAG = 4

/** The rectangle between where the drag started and where the pointer is, in any direction. */
export function selectionBetween(start: Point, pointer: Point): Selection {
  return {
    x: Math.min(start.x, pointer.x),
    y: Math.min(start.y, pointer.y),
    w: Math.abs(pointer.x - start.x),
    h: Math.abs(pointer.y - start.y),
  }
}

export function isLargeEnough(selection: Selection): boolean {
  return selection.w >= MIN_DRAG && selection.h >= MIN_DRAG
}

/**
 * Image pixels per CSS pixel: the image's natural width over its shown width (the window's
 * inner width when it reports none); 1 when that gives nothing usable.
 */
export function imageScale(naturalWidth: number, shownWidth: number, innerWidth: number): number {
  const scale = naturalWidth / (shownWidth || innerWidth)
  return Number.isFinite(scale) && scale > 0 ? scale : 1
}

/** A CSS length as image pixels. */
export function toImagePixels(css: number, scale: number): number {
  return Math.round(css * scale)
}

export function toImageRect(selection: Selection, scale: number): SnipRect {
  return {
    x: toImagePixels(selection.x, scale),
    y: toImagePixels(selection.y, scale),
    w: toImagePixels(selection.w, scale),
    h: toImagePixels(selection.h, scale),
  }
}

/** Where the position label sits beside the cursor, kept inside the window near its edges. */
export function cursorLabelOffset(cursor: Point, view: { width: number; height: number }): Point {
  return {
    x: view.width - cursor.x < 130 ? -118 : 14,
    y: view.height - cursor.y < 60 ? -34 : 14,
  }
}
