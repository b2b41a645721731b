// The service's riven paths: text recognition of a screenshot and the riven market's
// listings. The answers are typed here; no other module names a path.
import { api, apiRequest } from '../account/api'
import type { RivenListing, RivenMine } from '../trade/riven_estimate'
import type { RivenListingDraft } from './riven_listing'

/** One recognised text box: four corners clockwise from the top left, in pixels of the sent image. */
export interface OcrLine {
  text: string
  score: number
  box: [number, number][]
}

export interface OcrAnswer {
  lines?: unknown
}

/** A claim's answer: the listing as it now stands and its status, when the service sends them. */
export interface RivenClaimAnswer {
  listing?: RivenListing
  status?: string
}

export interface RivenListQuery {
  family?: string
  status?: string
  page?: number
}

// A family name may hold "&" or blanks ("Ack & Brunt"), so every value is encoded.
function listingsPath(query: RivenListQuery): string {
  const params = new URLSearchParams()
  if (query.family !== undefined) params.set('family', query.family)
  if (query.status !== undefined) params.set('status', query.status)
  if (query.page !== undefined) params.set('page', String(query.page))
  const text = params.toString()
  return text ? `/api/riven/listings?${text}` : '/api/riven/listings'
}

const listingPath = (id: string, tail = '') => `/api/riven/listings/${encodeURIComponent(id)}${tail}`

export const rivenApi = {
  /** The image bytes as they are: a PNG from the snip or any pasted or dropped image. */
  ocr: (image: Blob) => apiRequest<OcrAnswer>('/api/riven/ocr', { method: 'POST', body: image }),
  /** A list of listings, or an object holding it; the caller reads either form. */
  list: (query: RivenListQuery) => api.get<unknown>(listingsPath(query)),
  /** Answers the listing as stored. */
  create: (draft: RivenListingDraft) => api.post<unknown>('/api/riven/listings', draft),
  /** {listing}, or a list form as `list` answers. */
  get: (id: string) => api.get<unknown>(listingPath(id)),
  claim: (id: string) => api.post<RivenClaimAnswer | null>(listingPath(id, '/claim'), {}),
  release: (id: string) => api.post<unknown>(listingPath(id, '/release'), {}),
  /** The seller confirms delivery. */
  done: (id: string) => api.post<unknown>(listingPath(id, '/done'), {}),
  /** The seller withdraws the listing. */
  cancel: (id: string) => api.post<unknown>(listingPath(id, '/cancel'), {}),
  mine: () => api.get<RivenMine>('/api/riven/my-listings'),
}
