// The link to one room's event stream. The event source reconnects on its own after a
// dropped connection, but closes for good on an answer that is not a stream (a 5xx, a proxy
// page): then the link opens a new one after a growing pause. Every opening carries a
// generation, so a stream that finishes opening after a newer one was asked for is closed
// instead of delivering every frame a second time.
import type { EventStream } from '../shell/bridge/event_stream'

export const ROOM_FRAMES = ['state', 'presence', 'member-status', 'chat', 'seen', 'closed'] as const
export type RoomFrameName = (typeof ROOM_FRAMES)[number]
export type FrameData = Record<string, unknown>

export const RETRY_FIRST_MS = 3_000
export const RETRY_MAX_MS = 30_000
const CLOSED = 2

export interface RoomStreamOptions {
  open: (code: string) => Promise<EventStream>
  /** Whether the page still holds this room. */
  wanted: (code: string) => boolean
  /** Data that does not parse arrives as null; data that is not an object as {}. */
  onFrame: (name: RoomFrameName, data: FrameData | null) => void
  onError: () => void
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

export function roomStreamLink(options: RoomStreamOptions) {
  let stream: EventStream | null = null
  let generation = 0
  let opening = false
  let retryTimer: ReturnType<typeof setTimeout> | undefined
  let retryDelay = RETRY_FIRST_MS

  function close(): void {
    generation++
    opening = false
    clearTimeout(retryTimer)
    retryTimer = undefined
    closeQuietly(stream)
    stream = null
  }

  function retryLater(code: string, mine: number): void {
    if (retryTimer !== undefined) return
    retryTimer = setTimeout(() => {
      retryTimer = undefined
      if (mine === generation && options.wanted(code)) void connect(code)
    }, retryDelay)
    retryDelay = Math.min(retryDelay * 2, RETRY_MAX_MS)
  }

  function attach(opened: EventStream, code: string, mine: number): void {
    for (const name of ROOM_FRAMES) {
      opened.addEventListener(name, (event) => {
        if (mine !== generation) return
        retryDelay = RETRY_FIRST_MS
        options.onFrame(name, parsed((event as MessageEvent).data))
      })
    }
    opened.onerror = () => {
      if (mine !== generation) return
      options.onError()
      if (opened.readyState === CLOSED) retryLater(code, mine)
    }
  }

  async function connect(code: string): Promise<void> {
    close()
    const mine = generation
    opening = true
    let opened: EventStream
    try {
      opened = await options.open(code)
    } catch {
      if (mine !== generation) return
      opening = false
      options.onError()
      return retryLater(code, mine)
    }
    if (mine !== generation || !options.wanted(code)) return closeQuietly(opened)
    opening = false
    stream = opened
    attach(opened, code, mine)
  }

  /** No stream, or one closed for good, and none on its way. */
  function isDown(): boolean {
    return !opening && (stream === null || stream.readyState === CLOSED)
  }

  return { connect, close, isDown }
}
