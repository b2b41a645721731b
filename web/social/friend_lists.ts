// How friends are ordered, grouped and summed up in a line, for the friends page and the chat
// window. Pure functions over the friends snapshot's entries.
import type { FriendEntry, FriendGroup } from './social_types'

export type FriendStatus = 'busy' | 'online' | 'away' | 'off'

const STATUS_RANK: Record<FriendStatus, number> = { busy: 0, online: 1, away: 2, off: 3 }
const byNameCN = new Intl.Collator('zh-Hans-CN')
const byNameZh = new Intl.Collator('zh')
const LAST_MSG_PREVIEW_CHARS = 24

const shownName = (friend: FriendEntry) => friend.name || friend.username || ''

export function friendStatus(friend: FriendEntry): FriendStatus {
  if (!friend.online) return 'off'
  if (friend.ingame) return 'busy'
  return friend.away ? 'away' : 'online'
}

function matching(friends: FriendEntry[], query: string): FriendEntry[] {
  const wanted = query.trim().toLowerCase()
  if (wanted === '') return friends
  return friends.filter((friend) => [friend.name, friend.username].some((text) => (text ?? '').toLowerCase().includes(wanted)))
}

const lfgOnline = (friend: FriendEntry) => friend.lfg && friend.online

/** Friends by status (in game, online, away, off), then by name; those looking for a group apart. */
export function filterSortFriends(friends: FriendEntry[], query: string, hideLfg = true): FriendEntry[] {
  return matching(friends, query)
    .filter((friend) => !hideLfg || !lfgOnline(friend))
    .sort((a, b) => STATUS_RANK[friendStatus(a)] - STATUS_RANK[friendStatus(b)] || byNameCN.compare(shownName(a), shownName(b)))
}

export function lfgOnlineFriends(friends: FriendEntry[]): FriendEntry[] {
  return friends.filter(lfgOnline)
}

const lastMsgTime = (friend: FriendEntry) => {
  const at = Date.parse(friend.lastMsgAt ?? '')
  return Number.isNaN(at) ? 0 : at
}

/** Pinned conversations first, then the newest last message, then by name. */
export function sortConversations(friends: FriendEntry[], query = '', pins: readonly string[] = []): FriendEntry[] {
  const pinned = (friend: FriendEntry) => (pins.includes(friend.friendshipId) ? 0 : 1)
  return [...matching(friends, query)].sort(
    (a, b) => pinned(a) - pinned(b) || lastMsgTime(b) - lastMsgTime(a) || byNameZh.compare(shownName(a), shownName(b)),
  )
}

export interface FriendSection {
  key: string
  label: string
  custom?: boolean
  items: FriendEntry[]
}

const STATUS_SECTIONS = [
  { key: '0', label: '求队中' },
  { key: '1', label: '游戏中' },
  { key: '2', label: '在线' },
  { key: '3', label: '暂离' },
  { key: '4', label: '离线' },
] as const

function statusSectionKey(friend: FriendEntry): (typeof STATUS_SECTIONS)[number]['key'] {
  if (friend.lfg) return '0'
  if (friend.ingame) return '1'
  if (friend.online) return friend.away ? '3' : '2'
  return '4'
}

const sortedByName = (items: FriendEntry[]) => [...items].sort((a, b) => byNameZh.compare(shownName(a), shownName(b)))

/** Sections: pinned, looking for a group, each custom group (even empty), then by status. */
export function groupFriends(
  friends: FriendEntry[],
  query = '',
  pins: readonly string[] = [],
  groups: readonly FriendGroup[] = [],
): FriendSection[] {
  const shown = matching(friends, query)
  const groupIds = new Set(groups.map((group) => group.id))
  const pinned = shown.filter((friend) => pins.includes(friend.friendshipId))
  const rest = shown.filter((friend) => !pins.includes(friend.friendshipId))
  const inGroup = (friend: FriendEntry) => friend.groupId !== null && groupIds.has(friend.groupId)
  const byStatus = (key: string) => rest.filter((friend) => !inGroup(friend) && statusSectionKey(friend) === key)
  const statusSection = ({ key, label }: (typeof STATUS_SECTIONS)[number]): FriendSection => ({
    key,
    label,
    items: sortedByName(byStatus(key)),
  })

  const sections: FriendSection[] = [{ key: 'pin', label: '置顶', items: sortedByName(pinned) }, statusSection(STATUS_SECTIONS[0])].filter(
    (section) => section.items.length > 0,
  )
  for (const group of groups) {
    sections.push({
      key: `g:${group.id}`,
      label: group.name,
      custom: true,
      items: sortedByName(rest.filter((friend) => friend.groupId === group.id)),
    })
  }
  sections.push(
    ...STATUS_SECTIONS.slice(1)
      .map(statusSection)
      .filter((section) => section.items.length > 0),
  )
  return sections
}

export function lastMsgPreview(friend: FriendEntry): string {
  return friend.lastMsg ? Array.from(friend.lastMsg).slice(0, LAST_MSG_PREVIEW_CHARS).join('') : '开始聊天'
}
