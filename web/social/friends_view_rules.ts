// The friends view's small rules: the own signature's button text and its limits, the
// looking-for-group note, and a friend's status line.
import { friendStatusText } from './friend_status_text'
import type { FriendEntry } from './social_types'

export const SIGNATURE_MAX = 30
export const LFG_NOTE_MAX = 9
export const GROUP_NAME_MAX = 12

/** The first characters of a text, counted as the reader sees them. */
export function cutChars(text: string, max: number): string {
  return Array.from(text).slice(0, max).join('')
}

export function signatureButtonText(lfg: boolean, signature: string): string {
  if (lfg) return `求队中 · ${signature || '组队'}`
  return signature || '在线 · 点击写签名'
}

/** The note sent with the looking-for-group signal: the own note, else the signature cut to fit. */
export function lfgNoteOf(note: string, signature: string): string {
  return note || cutChars(signature, LFG_NOTE_MAX)
}

export function friendLine(friend: FriendEntry): string {
  if (friend.lfg) return friend.lfgNote ? `求队中 · ${friend.lfgNote}` : '求队中'
  if (friend.room?.code) return `在房间 ${friend.room.code}`
  return friendStatusText(friend)
}
