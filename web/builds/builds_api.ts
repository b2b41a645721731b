// The service's build and mod-catalogue paths. A build code reaches a path only when it has the
// shape the service issues, and always encoded: a code taken from the address bar must not be
// able to name another path.
import { api } from '../account/api'
import { ApiError } from '../account/api_error'
import type { ModCatalogEntry } from './catalog_entry'
import { BUILD_ERRORS } from './error_codes'
import type { Build, BuildInput, BuildListItem, BuildListQuery, BuildObject, HelminthEntry } from './build_types'

const BUILD_CODE = /^[A-Z0-9]{8}$/

export const INVALID_BUILD_CODE = '配置码无效'

export function isBuildCode(code: string): boolean {
  return BUILD_CODE.test(code)
}

/** The path of one build, or of something under it; throws for anything but a build code. */
export function buildPath(code: string, tail = ''): string {
  if (!isBuildCode(code)) throw new ApiError(INVALID_BUILD_CODE, 400, { code: BUILD_ERRORS.badCode })
  return `/api/builds/${encodeURIComponent(code)}${tail}`
}

function query(fields: Record<string, string | number | undefined>): string {
  const pairs = Object.entries(fields).filter((pair): pair is [string, string | number] => pair[1] !== undefined && pair[1] !== '')
  return pairs.map(([name, value]) => `${name}=${encodeURIComponent(value)}`).join('&')
}

// A bad code fails like a request would, so callers have one error path.
function onBuild<T>(code: string, send: (path: string) => Promise<T>, tail = ''): Promise<T> {
  try {
    return send(buildPath(code, tail))
  } catch (error) {
    return Promise.reject(error)
  }
}

export const buildsApi = {
  list: ({ scope = 'mine', q, item, sort = 'new', page = 1 }: BuildListQuery = {}) =>
    api.get<{ items: BuildListItem[]; total: number }>(`/api/builds?${query({ scope, q, item, sort, page })}`),
  get: (code: string) => onBuild(code, (path) => api.get<Build>(path)),
  create: (body: BuildInput) => api.post<{ code: string }>('/api/builds', body),
  update: (code: string, body: BuildInput) => onBuild(code, (path) => api.put<{ code: string }>(path, body)),
  del: (code: string) => onBuild(code, (path) => api.del(path)),
  like: (code: string) => onBuild(code, (path) => api.post<{ liked: boolean; likes: number }>(path), '/like'),
  helminth: () => api.get<HelminthEntry[]>('/api/builds/helminth'),
}

export const modsApi = {
  catalog: ({ type, q, limit = 50 }: { type?: string; q?: string; limit?: number }) =>
    api.get<ModCatalogEntry[]>(`/api/mods/catalog?${query({ type, q, limit })}`),
  objects: ({ category, q }: { category: string; q?: string }) => api.get<BuildObject[]>(`/api/mods/objects?${query({ category, q })}`),
}
