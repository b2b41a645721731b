// What the real-shell tests and benchmarks run inside a page of the shell: the service client
// and the event-stream opener, exactly as the pages import them.
export * from '../../web/account/index'
export { openEventStream } from '../../web/shell/bridge/event_stream'
