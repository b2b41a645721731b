// A held link to one event stream of the service. The event source reconnects on its own after
// a dropped connection, but closes for good on an answer that is not a stream (a 5xx, a proxy
// page): then the link opens a new one after a growing pause. Every opening carries a
// generation, so a stream that finishes opening after a newer one was asked for is closed
// instead of delivering every frame a second time.
import type { EventStream } from './event_stream'

export type FrameData = Record<string, unknown>

export const RETRY_FIRST_MS = 3_000
export const RETRY_MAX_MS = 30_000
const CLOSED = 2

export interface StreamLinkOptions<F extends string> {
  /** The frame names listened to. */
  frames: readonly F[]
  open: (key: string) => Promise<EventStream>
  /** Whether the page still wants the stream of this key. */
  wanted: (key: string) => boolean
  /** Data that does not parse arrives as null; data that is not an object as {}. */
  onFrame: (name: F, data: FrameData | null) => void
  onError?: () => void
  /** The stream is back after a drop: frames sent meanwhile were missed. */
  onReopen?: () => void
}

function parsed(text: unknown): FrameData | null {
  try {
    const value: unknown = JSON.parse(String(text))
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as FrameData) : {}
  } catch {
    return null
  }
}

function closeQuietly(stream: EventStream | null): void {
  try {
    stream?.close()
  } catch {
    // Already gone.
  }
}

export function streamLink<F extends string>(options: StreamLinkOptions<F>) {
  let stream: EventStream | null = null
  let generation = 0
  let opening = false
  let retryTimer: ReturnType<typeof setTimeout> | undefined
  let retryDelay = RETRY_FIRST_MS
  // Set by a drop and kept across the streams that replace the dropped one, until one opens.
  let dropped = false

  function close(): void {
    generation++
    opening = false
    clearTimeout(retryTimer)
    retryTimer = undefined
    closeQuietly(stream)
    stream = null
  }

  function dropAndRetry(key: string, mine: number, closedForGood: boolean): void {
    dropped = true
    options.onError?.()
    if (closedForGood) retryLater(key, mine)
  }

  function retryLater(key: string, mine: number): void {
    if (retryTimer !== undefined) return
    retryTimer = setTimeout(() => {
      retryTimer = undefined
      if (mine === generation && options.wanted(key)) void reopen(key)
    }, retryDelay)
    retryDelay = Math.min(retryDelay * 2, RETRY_MAX_MS)
  }

  function attach(opened: EventStream, key: string, mine: number): void {
    for (const name of options.frames) {
      opened.addEventListener(name, (event) => {
        if (mine !== generation) return
        retryDelay = RETRY_FIRST_MS
        options.onFrame(name, parsed((event as MessageEvent).data))
      })
    }
    opened.onopen = () => {
      if (mine !== generation) return
      retryDelay = RETRY_FIRST_MS
      if (!dropped) return
      dropped = false
      options.onReopen?.()
    }
    opened.onerror = () => {
      if (mine === generation) dropAndRetry(key, mine, opened.readyState === CLOSED)
    }
  }

  async function reopen(key: string): Promise<void> {
    close()
    const mine = generation
    opening = true
    let opened: EventStream
    try {
      opened = await options.open(key)
    } catch {
      if (mine !== generation) return
      opening = false
      return dropAndRetry(key, mine, true)
    }
    if (mine !== generation) return closeQuietly(opened)
    opening = false
    if (!options.wanted(key)) return closeQuietly(opened)
    stream = opened
    attach(opened, key, mine)
  }

  /** Opens the stream of this key afresh, closing any other. */
  async function connect(key: string): Promise<void> {
    dropped = false
    retryDelay = RETRY_FIRST_MS
    await reopen(key)
  }

  /** No stream, or one closed for good, and none on its way. */
  function isDown(): boolean {
    return !opening && (stream === null || stream.readyState === CLOSED)
  }

  return { connect, close, isDown }
}

export type StreamLink = ReturnType<typeof streamLink>
