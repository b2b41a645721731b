// Where a request to the service goes and the client headers it carries. Pages served over
// http(s) (a browser, the thin shell) use their own fetch with same-origin cookies; the
// shell's stored pages send through the shell's HTTP facility, which keeps the cookies.
import { EMBEDDED_PAGES_ORIGIN, inShell, shellPlugin, shellServiceOrigin } from '../shell/bridge/desktop'
import type { PageHttpApi } from '../shell/bridge/page_api'

export { inShell }

const builtInOrigin = withoutTrailingSlashes(__SITE_URL__)
let remoteBase = builtInOrigin
let version = ''
let shellFetch: Promise<PageHttpApi['fetch']> | undefined

function withoutTrailingSlashes(url: string): string {
  return url.replace(/\/+$/, '')
}

export function servedOverHttp(location: Pick<Location, 'protocol' | 'host'> = window.location): boolean {
  return /^https?:$/i.test(location.protocol) && `${location.protocol}//${location.host}` !== EMBEDDED_PAGES_ORIGIN
}

export function apiBase(): string {
  return !inShell || servedOverHttp() ? '' : remoteBase
}

/**
 * The service's own origin, as another player's browser reaches it: the chosen service for
 * embedded pages, else the origin the page was served from (the service serves the web app).
 */
export function serviceOrigin(location: Pick<Location, 'origin'> = window.location): string {
  return apiBase() || location.origin
}

/** The built-in service origin, never the one a user chose. */
export function siteOrigin(): string {
  return builtInOrigin
}

export function setApiBase(url: string): void {
  remoteBase = withoutTrailingSlashes(url)
}

export function appVersion(): string {
  return version
}

// A stored address is only ever a web origin: anything else (a script or file address, a
// typo) would turn every request of the page into a call somewhere else.
function isWebAddress(url: string): boolean {
  try {
    return /^https?:$/.test(new URL(url).protocol)
  } catch {
    return false
  }
}

// The user's own saved address, else the service the shell was pointed at, else the built-in one.
export async function initApi(serverUrl?: string): Promise<void> {
  if (!inShell) return
  const chosen = [serverUrl, shellServiceOrigin()].find((url) => url && isWebAddress(url))
  if (chosen) setApiBase(chosen)
  try {
    version = await (await shellPlugin('app')).getVersion()
  } catch {
    // Without a version the requests say "1" instead.
  }
}

function withClientHeaders(init: RequestInit): Headers {
  const headers = new Headers(init.headers)
  if (version) headers.set('X-Client-Version', version)
  if (inShell) headers.set('X-Corvel-App', version || '1')
  return headers
}

/** The raw answer, whatever its status; rejects only when the transport fails. */
export async function apiFetch(path: string, init: RequestInit = {}): Promise<Response> {
  const headers = withClientHeaders(init)
  if (!inShell || servedOverHttp()) return fetch(path, { credentials: 'same-origin', ...init, headers })
  shellFetch ??= shellPlugin('http').then((http) => http.fetch.bind(http))
  return (await shellFetch)(apiBase() + path, { ...init, headers })
}
