// Keeping the keyboard focus inside a modal panel.

const FOCUSABLE =
  'a[href], button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])'

function visibleOrFocused(element: HTMLElement): boolean {
  return element === document.activeElement || element.getClientRects().length > 0
}

export function focusablesIn(panel: HTMLElement): HTMLElement[] {
  return [...panel.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
    (element) => element.getAttribute('tabindex') !== '-1' && visibleOrFocused(element),
  )
}

/**
 * Where Tab (or Shift+Tab) must move the focus instead of the browser, or undefined to let
 * the browser move it within the panel.
 */
export function wrappedTabTarget(panel: HTMLElement, active: Element | null, backwards: boolean): HTMLElement | undefined {
  const items = focusablesIn(panel)
  if (items.length === 0) return panel
  const first = items[0]
  const last = items[items.length - 1]
  const outside = !active || !panel.contains(active)
  if (backwards && (outside || active === first)) return last
  if (!backwards && (outside || active === last)) return first
  return undefined
}

/** The first element that should take the focus when the panel opens. */
export function initialFocus(panel: HTMLElement): HTMLElement {
  return (
    panel.querySelector<HTMLElement>('[data-autofocus]') ??
    panel.querySelector<HTMLElement>('input:not([disabled]), textarea:not([disabled])') ??
    panel
  )
}
