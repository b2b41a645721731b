// Pages fade into each other: the page on its way out stays in the document for the length of
// its fade, with its own navigation bar, before the next page comes in.
export const PAGE_TRANSITION = 'page-fade'

/** Whether the element belongs to the page on its way out. */
export function onLeavingPage(element: Element | undefined): boolean {
  return element?.closest(`.${PAGE_TRANSITION}-leave-active`) != null
}
