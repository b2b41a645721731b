// The service client every page imports.
export { ApiError, normalizeError, type ApiErrorPayload, type NormalizedError } from './api_error'
export { api, apiRequest } from './api'
export { checkHealth, healthState, type HealthState } from './health'
export { announcements, auth, moderation } from './namespaces'
export { hasSession, markSessionActive, onSessionEnded, useLoginRouter, type LoginRouter } from './session'
export { apiBase, apiFetch, appVersion, initApi, inShell, servedOverHttp, setApiBase, siteOrigin } from './transport'
