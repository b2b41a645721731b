// The room chat as a list: ids seen once are never shown twice, the oldest fall off at the cap.
import type { RoomChatMessage } from './room_types'

export const CHAT_CAP = 300
export const CHAT_PAGE = 50
export const CHAT_CATCH_UP = 100
export const CHAT_SEND_LIMIT = 200
export const CHAT_NOTIFY_LIMIT = 80

export const messageText = (message: RoomChatMessage): string => message.body ?? message.text ?? ''

export const newest = <T>(list: readonly T[], cap: number): T[] => list.slice(Math.max(0, list.length - cap))

function byTime(a: RoomChatMessage, b: RoomChatMessage): number {
  const delta = (Date.parse(a.createdAt) || 0) - (Date.parse(b.createdAt) || 0)
  return delta || String(a.id).localeCompare(String(b.id))
}

/** Adds the unseen messages of a page (recording their ids in `seen`), in time order. */
export function mergedChat(chat: readonly RoomChatMessage[], seen: Set<string>, page: readonly RoomChatMessage[]): RoomChatMessage[] {
  const added = page.filter((message) => {
    const id = String(message.id)
    if (seen.has(id)) return false
    seen.add(id)
    return true
  })
  return newest([...chat, ...added].sort(byTime), CHAT_CAP)
}

/** An earlier page goes in front; only messages not already listed count. */
export function earlierMessages(chat: readonly RoomChatMessage[], page: readonly RoomChatMessage[]): RoomChatMessage[] {
  const listed = new Set(chat.map((message) => String(message.id)))
  return page.filter((message) => hasId(message) && !listed.has(String(message.id)))
}

export function hasId(message: { id?: unknown } | null | undefined): boolean {
  return message?.id !== undefined && message.id !== null && message.id !== ''
}
