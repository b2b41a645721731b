// What the real-shell tests and benchmarks run inside a page of the shell: the service client
// and the event-stream opener, exactly as the pages import them.
export { ApiError, normalizeError } from '../../web/account/api_error'
export { api, apiRequest } from '../../web/account/api'
export { hasSession, markSessionActive, onSessionEnded } from '../../web/account/session'
export { apiBase, apiFetch, appVersion, initApi, inShell, servedOverHttp, setApiBase, siteOrigin } from '../../web/account/transport'
export { openEventStream } from '../../web/shell/bridge/event_stream'
