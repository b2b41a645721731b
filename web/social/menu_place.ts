// A context menu opens at the pointer, kept far enough from the window's right and bottom
// edges for the menu to fit.

export interface MenuPlace {
  x: number
  y: number
}

export function menuPlace(event: { clientX: number; clientY: number }, fromRight: number, fromBottom: number): MenuPlace {
  return {
    x: Math.max(0, Math.min(event.clientX, window.innerWidth - fromRight)),
    y: Math.max(0, Math.min(event.clientY, window.innerHeight - fromBottom)),
  }
}
