// Server-sent-event streams from the service. Pages served over http(s) use the browser's
// own event source with their cookies; the shell's stored pages read the stream through the
// shell's HTTP facility, whose cookie store holds the session.
import { apiBase, servedOverHttp } from '../../account/transport'
import { inShell, shellPlugin } from './desktop'

/** What callers use of either kind of event source. */
export type EventStream = Pick<EventSource, 'addEventListener' | 'removeEventListener' | 'close' | 'readyState'> & {
  onmessage: EventSource['onmessage'] | null
  onerror: EventSource['onerror'] | null
  onopen: EventSource['onopen'] | null
}

export async function openEventStream(path: string): Promise<EventStream> {
  if (!inShell || servedOverHttp()) return new EventSource(path)
  const [{ EventSource: ShellEventSource }, http] = await Promise.all([import('eventsource'), shellPlugin('http')])
  return new ShellEventSource(apiBase() + path, {
    fetch: (url, init) => http.fetch(url, { ...init, headers: { ...init.headers, 'x-corvel-app': '1' } }),
  }) as unknown as EventStream
}
