// Real pointer clicks on elements of a page in a window of the real shell, as a user's hand
// makes them: the element is found in the page, the click lands on the screen where it shows.
import type { Display } from './display'
import { waitFor } from './processes'
import type { Session } from './webdriver'
import { clickAt, geometry } from './x11'

interface Box {
  x: number
  y: number
  width: number
  height: number
}

// The first element matching `css` whose text holds `text`, if it has a size on the page.
const ELEMENT_BOX = `
  const [css, text] = arguments
  const found = [...document.querySelectorAll(css)].find((element) => element.textContent.includes(text))
  if (!found) return null
  const box = found.getBoundingClientRect()
  if (box.width === 0 || box.height === 0) return null
  return { x: box.x * devicePixelRatio, y: box.y * devicePixelRatio, width: box.width * devicePixelRatio, height: box.height * devicePixelRatio }`

/** Clicks the middle of the first element matching `css` (holding `text`) once it shows in the session's current page, which is in `window`. */
export async function clickElement(display: Display, session: Session, window: string, css: string, text = ''): Promise<void> {
  const box = await waitFor(
    async () => (await session.executeScript<Box | null>(ELEMENT_BOX, css, text)) ?? undefined,
    `${css} ${text} to show`,
  )
  const at = await geometry(display, window)
  await clickAt(display, Math.round(at.x + box.x + box.width / 2), Math.round(at.y + box.y + box.height / 2))
}
