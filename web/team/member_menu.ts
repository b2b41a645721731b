// The member menu's decisions: where it opens, which items it offers, and who a chat sender is.
import type { RecordId } from '../account/record_id'
import type { Room, RoomMember } from './room_types'

export const MENU_WIDTH = 200
export const MENU_HEIGHT = 320
const EDGE = 8

/** A member of the room, or a chat sender who is no longer in it. */
export type MenuMember = RoomMember | { userId: RecordId; name: string; title?: RoomMember['title'] }

/** The menu's corner: at the pointer, kept inside the window at least 8 px from each edge. */
export function menuPosition(x: number, y: number, width: number, height: number): { left: number; top: number } {
  return {
    left: Math.max(EDGE, Math.min(x, width - MENU_WIDTH - EDGE)),
    top: Math.max(EDGE, Math.min(y, height - MENU_HEIGHT - EDGE)),
  }
}

export interface MenuFacts {
  room: Room | null
  myId: string
  isHost: boolean
  isCustom: boolean
  /** The member still sits in the room. */
  seated: boolean
}

const isOther = (member: MenuMember, myId: string) => String(member.userId) !== myId

export function canKick(member: MenuMember, facts: MenuFacts): boolean {
  return facts.isHost && facts.seated && isOther(member, facts.myId)
}

export function canMute(member: MenuMember, facts: MenuFacts): boolean {
  return canKick(member, facts) && facts.isCustom
}

/** Ratings open once the room has settled a round: round 1 when completed, any round after it. */
export function canRate(member: MenuMember, facts: MenuFacts): boolean {
  const room = facts.room
  if (!room || !isOther(member, facts.myId)) return false
  return (room.roundNumber ?? 0) > 1 || room.roundState === 'completed'
}

export interface ChatSender {
  userId: RecordId
  name: string
  title?: RoomMember['title']
}

/** Who the menu opened from the chat is about: the member when seated, else the message's sender. */
export function memberFromChat(sender: ChatSender, memberById: (id: RecordId) => RoomMember | undefined): MenuMember {
  return memberById(sender.userId) ?? { userId: sender.userId, name: sender.name, title: sender.title }
}
