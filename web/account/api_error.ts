// The one error type of service calls, and the flat form pages read any thrown value in.

/** The decoded body of a failed answer; the fields some pages read. */
export interface ApiErrorPayload {
  error?: string
  code?: string
  needsVerification?: boolean
  email?: string
  retryAfter?: number
  roomCode?: string
  lockedUntilMs?: number
  [field: string]: unknown
}

export class ApiError extends Error {
  constructor(
    message: string,
    /** 0 when no answer arrived. */
    readonly status: number,
    /** Null when the body was not JSON. */
    readonly payload: ApiErrorPayload | null,
  ) {
    super(message)
    this.name = 'ApiError'
  }
}

export const UNREACHABLE_MESSAGE = '无法连接服务器'

export function unreachable(): ApiError {
  return new ApiError(UNREACHABLE_MESSAGE, 0, { code: 'SERVER_UNREACHABLE' })
}

export interface NormalizedError {
  status: number
  code: string
  message: string
  payload?: unknown
}

function field(value: unknown, name: string): unknown {
  return typeof value === 'object' && value !== null ? Reflect.get(value, name) : undefined
}

export function normalizeError(err: unknown): NormalizedError {
  const status = field(err, 'status')
  const payload = field(err, 'payload')
  const code = field(payload, 'code') ?? field(err, 'code')
  const message = field(err, 'message')
  return {
    status: typeof status === 'number' ? status : 0,
    code: code === undefined || code === null ? '' : String(code),
    message: message === undefined || message === null || message === '' ? '请求失败' : String(message),
    payload,
  }
}
