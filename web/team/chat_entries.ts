// The room chat as the panel lists it: messages and system lines in time order, a separator
// before each new day, and consecutive messages of one sender grouped under one head.
import { messageText } from './chat_list'
import type { RoomChatMessage, SystemLine } from './room_types'
import { nameColor, nameInkColor, titleChipOf, type TitleChip } from './vocab'

/** A sender's messages less than this far apart share one head. */
export const GROUP_GAP_MS = 180_000

interface EntryBase {
  key: string
  /** The first time the panel shows this key, for its entrance animation. */
  enter: boolean
}

export interface DayEntry extends EntryBase {
  kind: 'day'
  label: string
}

export interface SystemEntry extends EntryBase {
  kind: 'sys'
  text: string
}

export interface MessageEntry extends EntryBase {
  kind: 'msg'
  message: RoomChatMessage
  text: string
  mine: boolean
  grouped: boolean
  name: string
  title: TitleChip | null
  time: string
  initial: string
  avatarColor: string
  /** None for the user's own messages. */
  nameColor: string | undefined
  reported: boolean
}

export type ChatListEntry = DayEntry | SystemEntry | MessageEntry
/** An entry before the panel marks it as entering. */
export type UnmarkedEntry = Omit<DayEntry, 'enter'> | Omit<SystemEntry, 'enter'> | Omit<MessageEntry, 'enter'>

export interface ChatEntriesInput {
  chat: readonly RoomChatMessage[]
  chatSys: readonly SystemLine[]
  myId: string
  blockIds: ReadonlySet<string>
  reportedPending: ReadonlySet<string>
}

const pad = (n: number) => String(n).padStart(2, '0')

/** An unreadable time counts as the earliest. */
export function entryTime(createdAt: unknown): number {
  const time = typeof createdAt === 'string' || typeof createdAt === 'number' ? new Date(createdAt).getTime() : NaN
  return Number.isFinite(time) ? time : 0
}

export function dayLabel(time: number): string {
  const date = new Date(time)
  return `${pad(date.getMonth() + 1)}-${pad(date.getDate())}`
}

export function clockLabel(createdAt: unknown): string {
  const time = entryTime(createdAt)
  if (time === 0) return ''
  const date = new Date(time)
  return `${pad(date.getHours())}:${pad(date.getMinutes())}`
}

type Timed = { time: number } & ({ sys: SystemLine } | { message: RoomChatMessage })

function messageEntry(message: RoomChatMessage, grouped: boolean, input: ChatEntriesInput): Omit<MessageEntry, 'enter'> {
  const sender = String(message.userId ?? '')
  const mine = sender !== '' && sender === input.myId
  const name = message.name || message.username || ''
  return {
    kind: 'msg',
    key: String(message.id),
    message,
    text: messageText(message),
    mine,
    grouped,
    name: name || '队友',
    title: titleChipOf(message),
    time: clockLabel(message.createdAt),
    initial: name.trim().charAt(0) || '队',
    avatarColor: nameColor(sender),
    nameColor: mine ? undefined : nameInkColor(sender),
    reported: mine || input.reportedPending.has(sender),
  }
}

/** The panel's list, without the entrance flags (see `markEntered`). */
export function chatEntries(input: ChatEntriesInput): UnmarkedEntry[] {
  const shown = input.chat.filter((message) => !input.blockIds.has(String(message.userId)))
  const timed: Timed[] = [
    ...shown.map((message) => ({ time: entryTime(message.createdAt), message })),
    ...input.chatSys.map((sys) => ({ time: entryTime(sys.createdAt), sys })),
  ]
  // A stable sort keeps messages before system lines of the same time, as each list had them.
  timed.sort((a, b) => a.time - b.time)
  const entries: UnmarkedEntry[] = []
  let day = ''
  let previous: { sender: string; time: number } | null = null
  for (const item of timed) {
    const label = dayLabel(item.time)
    if (label !== day) {
      day = label
      entries.push({ kind: 'day', key: `day:${label}`, label })
    }
    if ('sys' in item) {
      entries.push({ kind: 'sys', key: item.sys.id, text: item.sys.body })
      previous = null
      continue
    }
    const sender = String(item.message.userId ?? '')
    const grouped = previous !== null && previous.sender === sender && item.time - previous.time < GROUP_GAP_MS
    entries.push(messageEntry(item.message, grouped, input))
    previous = { sender, time: item.time }
  }
  return entries
}

/** Sets `enter` on the entries whose key `seen` does not hold yet, and remembers them. */
export function markEntered(entries: readonly UnmarkedEntry[], seen: Set<string>): ChatListEntry[] {
  return entries.map((entry) => {
    const enter = !seen.has(entry.key)
    seen.add(entry.key)
    return { ...entry, enter } as ChatListEntry
  })
}
