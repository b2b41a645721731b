// What a friend's row says: the status line, the room tag, the squad box's title and the
// titles of the join and knock buttons. Pure readings of one friend entry.
import { formatRelativeTime } from '../shell/format/format'
import type { FriendEntry, FriendRoom } from './social_types'

export const SQUAD_MAX = 3
export const FRIENDS_PAGE_SIZE = 10

/** Trade credit bands as the market names them. */
export function creditBadgeLabel(badge: string): string {
  if (badge === 'good') return '良好'
  return badge === 'fair' ? '一般' : '较差'
}

export function statusLine(friend: FriendEntry): string {
  if (friend.online) return friend.ingame ? '游戏中' : friend.away ? '暂离' : '在线'
  return friend.lastSeen ? `${formatRelativeTime(friend.lastSeen)}在线` : '离线'
}

export const roomTag = (room: FriendRoom) => `${room.code} · ${room.members}/${room.capacity}`
export const roomTitle = (room: FriendRoom) => `${room.name || room.code} · ${room.era}`

export function squadBoxTitle(friend: FriendEntry, chosen: boolean, full: boolean): string {
  if (!friend.online) return '好友不在线，无法开黑'
  if (chosen) return '移出开黑名单'
  return full ? '开黑最多再带 3 位' : '加入开黑名单'
}

export const roomFull = (room: FriendRoom) => room.members >= room.capacity

export function joinTitle(room: FriendRoom): string {
  if (room.joinLocked) return '房主已限制加入'
  return roomFull(room) ? '房间已满' : `加入 ${room.name || room.code}`
}

export function knockTitle(room: FriendRoom, knocked: boolean): string {
  if (knocked) return '已敲门，等房主处理'
  return room.joinLocked ? '房主已限制加入' : '密码房：向房主申请放行'
}

export function pageCount(count: number): number {
  return Math.max(1, Math.ceil(count / FRIENDS_PAGE_SIZE))
}
