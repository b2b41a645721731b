// The hot fix's pure parts: whether a build stamp names another build, which scripts and styles
// a new index page loads, and how the download stage's bar creeps while it waits.

export interface NewBuild {
  id: string
  /** When the stamp was written, as zh-CN local date and time, or "—". */
  builtAt: string
}

const twoDigits = (n: number) => String(n).padStart(2, '0')

function localDateTime(ms: number): string {
  const d = new Date(ms)
  return `${d.getFullYear()}/${twoDigits(d.getMonth() + 1)}/${twoDigits(d.getDate())} ${twoDigits(d.getHours())}:${twoDigits(d.getMinutes())}:${twoDigits(d.getSeconds())}`
}

/** The build a stamp names, when it is another one than this bundle's. */
export function newBuildOf(stamp: unknown, ownBuildId: string): NewBuild | null {
  const v: unknown = typeof stamp === 'object' && stamp !== null ? Reflect.get(stamp, 'v') : undefined
  const t: unknown = typeof stamp === 'object' && stamp !== null ? Reflect.get(stamp, 't') : undefined
  if (typeof v !== 'string' || v === '' || v === ownBuildId) return null
  return { id: v, builtAt: typeof t === 'number' && Number.isFinite(t) ? localDateTime(t) : '—' }
}

const QUOTED_ATTRIBUTE = /(?:src|href)\s*=\s*(["'])(.*?)\1/gi

/** The distinct site paths of scripts and styles that an index page names, in order. */
export function assetPaths(html: string): string[] {
  const paths = new Set<string>()
  for (const match of html.matchAll(QUOTED_ATTRIBUTE)) {
    const path = match[2].split(/[?#]/)[0]
    if (path.startsWith('/') && !path.startsWith('//') && /\.(js|css)$/.test(path)) paths.add(path)
  }
  return [...paths]
}

/** The next step of the download bar, `elapsedMs` into the stage: never past 90. */
export function downloadProgress(progress: number, elapsedMs: number): number {
  return Math.min(90, progress + Math.max(1, elapsedMs / 400))
}

export const POLL_MS = 120_000
export const POLL_JITTER_MS = 45_000
export const SAFETY_RELOAD_MS = 110_000
export const HEALTH_RETRY_MS = 2000
export const HEALTH_WAIT_MS = 90_000
export const PROGRESS_TICK_MS = 120
export const PRE_RELOAD_MS = 380
/** Sent on the window before a hot-fix reload, for pages that keep drafts. */
export const PRE_RELOAD_EVENT = 'app:pre-reload'
