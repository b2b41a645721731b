// The link to one room's event stream, keyed by the room code, with the shell's reconnecting
// stream link underneath.
import { streamLink, type FrameData } from '../shell/bridge/stream_link'
import type { EventStream } from '../shell/bridge/event_stream'

export type { FrameData } from '../shell/bridge/stream_link'

export const ROOM_FRAMES = ['state', 'presence', 'member-status', 'chat', 'seen', 'closed'] as const
export type RoomFrameName = (typeof ROOM_FRAMES)[number]

export interface RoomStreamOptions {
  open: (code: string) => Promise<EventStream>
  /** Whether the page still holds this room. */
  wanted: (code: string) => boolean
  onFrame: (name: RoomFrameName, data: FrameData | null) => void
  onError: () => void
}

export function roomStreamLink(options: RoomStreamOptions) {
  return streamLink({ frames: ROOM_FRAMES, ...options })
}
