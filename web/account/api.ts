// JSON requests to the service: every failure becomes an ApiError, every outcome updates the
// health flag, and a 401 on a held session or a change ends at the sign-in page.
import { ApiError, unreachable } from './api_error'
import { reportReachable } from './health'
import { handleUnauthorized } from './session'
import { apiFetch } from './transport'

async function decodedBody(answer: Response): Promise<unknown> {
  try {
    const text = await answer.text()
    return text === '' ? null : (JSON.parse(text) as unknown)
  } catch {
    return null
  }
}

function errorText(body: unknown): string | undefined {
  const text = typeof body === 'object' && body !== null ? Reflect.get(body, 'error') : undefined
  return typeof text === 'string' && text !== '' ? text : undefined
}

export async function apiRequest<T = unknown>(path: string, init: RequestInit = {}): Promise<T> {
  // Raw bytes (an image to recognise) go as they are and carry no content type of ours.
  const json = !(init.body instanceof Blob)
  const headers = new Headers({ ...(json ? { 'Content-Type': 'application/json' } : {}), 'X-Requested-With': 'fetch' })
  new Headers(init.headers).forEach((value, name) => headers.set(name, value))
  let answer: Response
  try {
    answer = await apiFetch(path, { ...init, headers })
  } catch {
    reportReachable(false)
    throw unreachable()
  }
  reportReachable(true)
  const body = await decodedBody(answer)
  if (!answer.ok) {
    if (answer.status === 401) handleUnauthorized((init.method ?? 'GET').toUpperCase())
    throw new ApiError(errorText(body) ?? `请求失败（${answer.status}）`, answer.status, (body ?? null) as ApiError['payload'])
  }
  return body as T
}

function withBody(method: string, body: unknown): RequestInit {
  return body === undefined ? { method } : { method, body: JSON.stringify(body) }
}

export const api = {
  get: <T = unknown>(path: string) => apiRequest<T>(path, { method: 'GET' }),
  post: <T = unknown>(path: string, body?: unknown) => apiRequest<T>(path, withBody('POST', body)),
  put: <T = unknown>(path: string, body?: unknown) => apiRequest<T>(path, withBody('PUT', body)),
  del: <T = unknown>(path: string, body?: unknown) => apiRequest<T>(path, withBody('DELETE', body)),
}
