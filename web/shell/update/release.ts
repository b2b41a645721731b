// The installer's versions: how two compare, which new ones must be installed, which the user
// skipped, how big the download is and where it is.

export interface ReleaseInfo {
  version: string
  latestUrl?: string
  fileName?: string
  size?: number
  publishedAt?: string
  sha256?: string
}

/** The browser-storage key of the version the user chose to skip. */
export const SKIPPED_VERSION_KEY = 'wf-app-update-skip'
const DEFAULT_DOWNLOAD_PATH = '/download/latest'

function parts(version: string): number[] {
  const split = version.split('.')
  return [0, 1, 2].map((i) => {
    const value = Number(split[i])
    return split[i] === undefined || split[i] === '' || Number.isNaN(value) ? 0 : value
  })
}

export function compareVersions(a: string, b: string): 1 | -1 | 0 {
  const [left, right] = [parts(a), parts(b)]
  for (let i = 0; i < 3; i++) {
    if (left[i] !== right[i]) return left[i] > right[i] ? 1 : -1
  }
  return 0
}

/** Another major version, or two minor versions or more ahead. */
export function isForcedUpdate(newVersion: string, currentVersion: string): boolean {
  const [next, current] = [parts(newVersion), parts(currentVersion)]
  return next[0] !== current[0] || next[1] - current[1] >= 2
}

/** Whether the release is worth a dialog for this shell, given the version the user skipped. */
export function offeredRelease(
  release: ReleaseInfo | null | undefined,
  current: string,
  skipped: string | null,
): { forced: boolean } | null {
  const next = release?.version
  if (!next || compareVersions(next, current) <= 0) return null
  const forced = isForcedUpdate(next, current)
  if (!forced && skipped && compareVersions(skipped, next) >= 0) return null
  return { forced }
}

export function sizeText(bytes: number): string {
  if (bytes >= 1_048_576) return `${(bytes / 1_048_576).toFixed(1)} MB`
  return `${Math.round(bytes / 1024)} KB`
}

/**
 * The download's full address on the service. Only a path of the service itself is taken: one
 * leading "/" (not "//", which names another host), resolved as a URL rather than joined as text.
 */
export function releaseDownloadUrl(base: string, latestUrl: string | undefined): string {
  const path = latestUrl && /^\/(?!\/)/.test(latestUrl) && !latestUrl.includes('\\') ? latestUrl : DEFAULT_DOWNLOAD_PATH
  const origin = new URL(base)
  const url = new URL(path, origin)
  return url.origin === origin.origin ? url.href : new URL(DEFAULT_DOWNLOAD_PATH, origin).href
}
