// The browser's context menu is for editing text only: inside fields, editable elements, or
// over a selection. Everywhere else the page is an application, not a document.

export function contextMenuAllowed(target: EventTarget | null, selection: string): boolean {
  if (selection !== '') return true
  const element = target instanceof Element ? target : null
  return element?.closest('input, textarea, [contenteditable="true"]') != null
}

export function installContextMenuRule(): void {
  document.addEventListener('contextmenu', (event) => {
    if (!contextMenuAllowed(event.target, window.getSelection()?.toString() ?? '')) event.preventDefault()
  })
}
