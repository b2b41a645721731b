// Where links into the application come from outside a page (deep links, the clipboard, the
// tray, pop-up cards, notification rows, query parameters) and which of them may be followed.

export const DEEP_LINK_TEAM_PREFIX = 'corvel://team/'

const ROOM_CODE = /^[A-Z0-9]{6}$/
const CLIPBOARD_DEEP_LINK = /corvel:\/\/team\/([A-Za-z0-9]{4,8})/i
const BARE_CLIPBOARD_CODE = /^[A-Za-z0-9]{6}$/
const CARD_LINK = /^\/[A-Za-z0-9/?=_&-]*$/

/** A room code exactly as the service issues it: six upper-case letters or digits. */
export function isRoomCode(code: unknown): code is string {
  return typeof code === 'string' && ROOM_CODE.test(code)
}

/**
 * A path inside this application, or undefined. "//host" and "/\host" begin with a slash
 * too, but browsers read both as another host.
 */
export function localPath(value: unknown): string | undefined {
  if (typeof value !== 'string' || !value.startsWith('/')) return undefined
  return value.startsWith('//') || value.startsWith('/\\') ? undefined : value
}

// Letters and digits only, upper-cased, at most six: what the tray and deep links carry.
function codeFrom(text: string): string | undefined {
  const code = text
    .replace(/[^A-Za-z0-9]/g, '')
    .toUpperCase()
    .slice(0, 6)
  return code === '' ? undefined : code
}

/** The room a deep link opens: the first URL with the team prefix (case as written). */
export function deepLinkRoomCode(urls: readonly string[] | null | undefined): string | undefined {
  const url = urls?.find((candidate) => candidate.startsWith(DEEP_LINK_TEAM_PREFIX))
  return url === undefined ? undefined : codeFrom(url.slice(DEEP_LINK_TEAM_PREFIX.length))
}

/** The room of the tray's room item, from its event payload or DOM detail. */
export function trayRoomCode(value: unknown): string | undefined {
  return value === undefined || value === null ? undefined : codeFrom(String(value))
}

/** A room code in copied text: a team deep link anywhere in it, else the whole text. */
export function clipboardRoomCode(text: string): string | undefined {
  const linked = CLIPBOARD_DEEP_LINK.exec(text)?.[1]
  const code = linked ?? (BARE_CLIPBOARD_CODE.test(text) ? text : undefined)
  return code?.toUpperCase()
}

/** The route a clicked pop-up card opens: a local path of plain URL characters only. */
export function cardLinkPath(value: unknown): string | undefined {
  const path = localPath(value)
  return path !== undefined && CARD_LINK.test(path) ? path : undefined
}
