// The codes the service answers for failures no feature owns, as service/core/errors.hpp spells them
// (web/shell/error_codes.test.ts keeps the two alike).
export const SERVICE_ERRORS = {
  badRequest: 'BAD_REQUEST',
  badJson: 'BAD_JSON',
  badPath: 'BAD_PATH',
  unauthorized: 'UNAUTHORIZED',
  forbidden: 'FORBIDDEN',
  notFound: 'NOT_FOUND',
  methodNotAllowed: 'METHOD_NOT_ALLOWED',
  lengthRequired: 'LENGTH_REQUIRED',
  payloadTooLarge: 'PAYLOAD_TOO_LARGE',
  uriTooLong: 'URI_TOO_LONG',
  unsupportedMediaType: 'UNSUPPORTED_MEDIA_TYPE',
  rangeNotSatisfiable: 'RANGE_NOT_SATISFIABLE',
  misdirectedRequest: 'MISDIRECTED_REQUEST',
  rateLimited: 'RATE_LIMITED',
  headersTooLarge: 'HEADERS_TOO_LARGE',
  streamsFull: 'STREAMS_FULL',
  internal: 'INTERNAL',
  unavailable: 'UNAVAILABLE',
  failed: 'FAILED',
} as const

// The account feature's codes, as service/account/errors.hpp spells them
// (web/shell/error_codes.test.ts keeps the two alike).
export const AUTH_ERRORS = {
  usernameTaken: 'AUTH_USERNAME_TAKEN',
  emailTaken: 'AUTH_EMAIL_TAKEN',
  needsVerification: 'AUTH_NEEDS_VERIFICATION',
  alreadyVerified: 'AUTH_ALREADY_VERIFIED',
  wrongCode: 'AUTH_WRONG_CODE',
  codeExpired: 'AUTH_CODE_EXPIRED',
  invalidCredentials: 'AUTH_INVALID_CREDENTIALS',
  wrongPassword: 'AUTH_WRONG_PASSWORD',
  sessionNotFound: 'AUTH_SESSION_NOT_FOUND',
} as const

// The moderation feature's codes (penalties and appeals), as service/moderation/errors.hpp
// spells them.
export const MODERATION_ERRORS = {
  penaltyNotFound: 'MOD_PENALTY_NOT_FOUND',
  appealExists: 'MOD_APPEAL_EXISTS',
  appealClosed: 'MOD_APPEAL_CLOSED',
  penaltyActive: 'PENALTY_ACTIVE',
} as const
