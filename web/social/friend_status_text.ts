// The one-line status of a friend in the chat window: what they are doing, in words.
import type { FriendEntry } from './social_types'

export function friendStatusText(friend: FriendEntry): string {
  if (!friend.online) return '离线'
  if (friend.ingame) return '游戏中'
  return friend.away ? '暂离' : '在线'
}
