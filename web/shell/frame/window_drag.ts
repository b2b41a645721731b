// The undecorated main window moves when the user presses on an element marked as a drag
// region (not on a control inside it), and a double press there maximises or restores it.
import type { PageWindowApi } from '../bridge/page_api'

function onRegion(event: MouseEvent): boolean {
  const target = event.target as Element | null
  return event.button === 0 && target?.closest('[data-shell-drag-region]') != null && target.closest('button, a, input') === null
}

export function dragHandlers(win: () => Promise<PageWindowApi>) {
  return {
    onMouseDown(event: MouseEvent) {
      if (onRegion(event) && event.detail === 1)
        void win()
          .then((w) => w.startDragging())
          .catch(() => undefined)
    },
    onDoubleClick(event: MouseEvent) {
      if (onRegion(event))
        void win()
          .then((w) => w.toggleMaximize())
          .catch(() => undefined)
    },
  }
}
