// The times of a conversation: the list's labels, the bubbles' titles and the dividers
// between messages, in local time; and whether an own message may still be recalled.
import type { DirectMessage } from './social_types'

export const DIVIDER_GAP_MS = 1_800_000
export const RECALL_WINDOW_MS = 120_000
const WEEK_MS = 7 * 86_400_000
const WEEKDAYS = '日一二三四五六'

const two = (n: number) => String(n).padStart(2, '0')
const clock = (at: Date) => `${two(at.getHours())}:${two(at.getMinutes())}`
const sameDay = (a: Date, b: Date) => a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate()

function dateOf(value: unknown): Date | null {
  const at = new Date(typeof value === 'string' || typeof value === 'number' || value instanceof Date ? value : NaN)
  return Number.isNaN(at.getTime()) ? null : at
}

/** The conversation list's time: today's clock, this week's weekday, else month/day. */
export function convTimeLabel(time: unknown, now: Date | number = Date.now()): string {
  const at = dateOf(time)
  if (!at) return ''
  const today = new Date(now)
  if (sameDay(at, today)) return clock(at)
  if (today.getTime() - at.getTime() < WEEK_MS) return `周${WEEKDAYS[at.getDay()]}`
  return `${at.getMonth() + 1}/${at.getDate()}`
}

export function messageTimeLabel(time: unknown): string {
  const at = dateOf(time)
  return at ? `${at.getMonth() + 1}/${at.getDate()} ${clock(at)}` : ''
}

/** The line above a message: at the first, after a long pause, and on a new day. */
export function dividerLabel(messages: readonly DirectMessage[], index: number, gap = DIVIDER_GAP_MS): string {
  const message = messages[index]
  if (!message) return ''
  if (index === 0) return messageTimeLabel(message.at)
  const at = dateOf(message.at)
  const before = dateOf(messages[index - 1].at)
  if (!at || !before) return messageTimeLabel(message.at)
  return at.getTime() - before.getTime() > gap || !sameDay(at, before) ? messageTimeLabel(message.at) : ''
}

export function canRecall(message: DirectMessage, myId: string, now: number): boolean {
  const at = Date.parse(message.at)
  return String(message.from) === myId && !message.recalled && !Number.isNaN(at) && now - at < RECALL_WINDOW_MS
}

/** The index of the last own message that is not recalled, if it carries a read mark. */
export function readMarkIndex(messages: readonly DirectMessage[], myId: string): number {
  for (let i = messages.length - 1; i >= 0; i--) {
    const message = messages[i]
    if (String(message.from) === myId && !message.recalled) return message.readAt ? i : -1
  }
  return -1
}
