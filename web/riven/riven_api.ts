// The service's riven paths: text recognition of a screenshot and the riven market's
// listings. The answers are typed here; no other module names a path.
import { api, apiRequest } from '../account/api'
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

export const rivenApi = {
  /** The image bytes as they are: a PNG from the snip or any pasted or dropped image. */
  ocr: (image: Blob) => apiRequest<OcrAnswer>('/api/riven/ocr', { method: 'POST', body: image }),
  /** A list of listings, or an object holding it; the caller reads either form. */
  list: (query: RivenListQuery) => api.get<unknown>(listingsPath(query)),
  /** Answers the listing as stored. */
  create: (draft: RivenListingDraft) => api.post<unknown>('/api/riven/listings', draft),
}
