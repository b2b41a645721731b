// Inviting into the room as plain functions: which friends the invite dialog offers, what a
// friend's row says, and the invite link with what copying it tells the user.
import type { FriendEntry } from '../social/social_types'
import type { RoomMember } from './room_types'

export type InviteFriend = Pick<FriendEntry, 'userId' | 'friendshipId' | 'name' | 'online' | 'lfg' | 'room'>

/** Friends who are online and not already seated in this room. */
export function inviteCandidates<T extends InviteFriend>(friends: readonly T[], members: readonly Pick<RoomMember, 'userId'>[]): T[] {
  const seated = new Set(members.map((member) => String(member.userId)))
  return friends.filter((friend) => friend.online && !seated.has(String(friend.userId)))
}

/** "<code> · <members>/<capacity>" for a friend who sits in a room, else empty. */
export function friendRoomLine(friend: Pick<InviteFriend, 'room'>): string {
  const room = friend.room
  return room ? `${room.code} · ${room.members}/${room.capacity}` : ''
}

export const SHARE_LABEL = '分享房间码'
export const SHARE_LABEL_MS = 1800

/** The link that opens the room page, with the password when the page knows it. */
export function inviteLink(origin: string, code: string, password: string): string {
  const link = `${origin.replace(/\/+$/, '')}/team/${code}`
  return password ? `${link}?pwd=${encodeURIComponent(password)}` : link
}

export interface ShareOutcome {
  label: string
  /** Empty for no toast. */
  toast: string
}

export function shareOutcome(copied: boolean, hasPassword: boolean, carried: boolean): ShareOutcome {
  if (!copied) return { label: '复制失败，请手动复制', toast: '' }
  let toast = ''
  if (hasPassword) toast = carried ? '邀请链接已复制，已包含房间密码，请只发给可信的队友' : '邀请链接已复制，但需要把房间密码另行告知队友'
  return { label: '链接已复制', toast }
}
