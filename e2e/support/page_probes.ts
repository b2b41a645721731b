// Questions asked of a page through the driver: small scripts whose answers tests compare.
import { waitFor } from './processes'
import type { Session } from './webdriver'

export interface InlineInjection {
  /** Whether the injected inline script ran. */
  ran: boolean
  /** The directive a `securitypolicyviolation` event named, or null when none fired. */
  violation: string | null
}

// An inline script element added by the page itself, as an injection attack would: it runs on
// insertion unless the page's policy blocks it, in which case the page hears a violation.
// Only a violation by inline script counts: the page's own requests may break its policy too
// (the boot page's direct probe of an address outside its connect-src).
const INJECT_INLINE = `
  const done = arguments[arguments.length - 1]
  let violation = null
  let settled = false
  const settle = () => {
    if (settled) return
    settled = true
    done({ ran: window.__e2eInjected === true, violation })
  }
  const heard = (event) => {
    if (event.blockedURI !== 'inline') return
    document.removeEventListener('securitypolicyviolation', heard)
    violation = event.violatedDirective
    settle()
  }
  document.addEventListener('securitypolicyviolation', heard)
  const script = document.createElement('script')
  script.textContent = 'window.__e2eInjected = true'
  ;(document.head ?? document.documentElement).append(script)
  if (window.__e2eInjected === true) settle()
  else setTimeout(settle, 2000)`

export function injectInlineScript(session: Session): Promise<InlineInjection> {
  return session.executeAsyncScript<InlineInjection>(INJECT_INLINE)
}

/** Waits until the window shows `url` and its document has finished loading. */
export async function pageLoaded(session: Session, url: string, waitMs?: number): Promise<void> {
  await waitFor(
    async () => {
      const ready = await session.executeScript<string>('return document.readyState')
      return ((await session.currentUrl()) === url && ready === 'complete') || undefined
    },
    `${url} to load`,
    waitMs,
  )
}

/** Waits until the current page holds an element matching `css`. */
export async function elementShown(session: Session, css: string, what = css): Promise<void> {
  await waitFor(
    async () => (await session.executeScript<boolean>('return document.querySelector(arguments[0]) !== null', css)) || undefined,
    what,
  )
}

/**
 * Waits until the element matching `css` shows `text` as rendered: an element inside a page
 * still fading in is present before it is seen, and the driver reads no text from it then.
 */
export async function textShown(session: Session, css: string, text: string, what = `${css} to show ${text}`): Promise<void> {
  await elementShown(session, css, what)
  await waitFor(async () => (await session.text(css)) === text || undefined, what)
}

const MARK_DOCUMENT = 'window.__e2eEarlierDocument = true'

/** Marks the shown document, so that a test can tell it from the next one. */
export async function markDocument(session: Session): Promise<void> {
  await session.executeScript(MARK_DOCUMENT)
}

const SHOWN_DOCUMENT = `return [window.__e2eEarlierDocument === true, document.readyState === 'complete']`

/** Whether the marked document is still the one shown, fully loaded. */
export async function markedDocumentShown(session: Session): Promise<boolean> {
  const [marked, complete] = await session.executeScript<[boolean, boolean]>(SHOWN_DOCUMENT)
  return marked && complete
}

/** Whether a document other than the marked one is shown, fully loaded. */
export async function newDocumentLoaded(session: Session): Promise<boolean> {
  const [marked, complete] = await session.executeScript<[boolean, boolean]>(SHOWN_DOCUMENT)
  return !marked && complete
}

// The driver may answer a navigation before it has started, for instance when the earlier
// page changes its own history meanwhile: only a document without the mark is the new one.
/** Navigates to `url` and waits until a new document there has finished loading. */
export async function openNewDocument(session: Session, url: string): Promise<void> {
  await markDocument(session)
  await session.navigate(url)
  await waitFor(
    async () => ((await newDocumentLoaded(session)) && (await session.currentUrl()) === url) || undefined,
    `a new document at ${url}`,
  )
}

/** Switches the driver to the window showing `url`, waiting for one to appear; its handle. */
export function windowShowing(session: Session, url: string, what: string): Promise<string> {
  return waitFor(async () => {
    for (const handle of await session.windowHandles()) {
      await session.switchToWindow(handle)
      if ((await session.currentUrl()) === url) return handle
    }
    return undefined
  }, what)
}

/** Waits until the current page no longer holds an element matching `css`. */
export async function elementGone(session: Session, css: string, what = `${css} to go`): Promise<void> {
  await waitFor(
    async () => (await session.executeScript<boolean>('return document.querySelector(arguments[0]) === null', css)) || undefined,
    what,
  )
}
