// The social records as the service sends them: the bell, preferences and subscriptions, the
// friends snapshot with presence, and direct messages.

export interface NotificationAction {
  action?: 'join' | 'knock'
  code?: string
  userId?: string
  name?: string
}

export interface NotificationItem {
  id: string
  kind: string
  title: string
  body: string
  link: string
  is_read: boolean
  created_at: string
  data?: NotificationAction
}

export interface Subscription {
  kind: string
  target: string
  enabled: boolean
  lead_min: number | null
  notify_at_min: number | null
}

export interface FriendRoom {
  code: string
  name: string
  era: string
  members: number
  capacity: number
  hasPassword: boolean
  joinLocked: boolean
}

export interface EquippedTitle {
  displayName: string
  color: string
}

export interface FriendPresence {
  online: boolean
  away: boolean
  ingame: boolean
  lfg: boolean
  lfgNote: string
  signature: string
}

export interface FriendEntry extends FriendPresence {
  userId: string
  username: string
  name: string
  friendshipId: string
  unread: number
  lastMsg?: string
  lastMsgAt?: string
  groupId: string | null
  friendedAt: string
  lastSeen: string
  room: FriendRoom | null
  title: EquippedTitle | null
  creditBadge: string
  watching: boolean
}

export type FriendRequestEntry = Partial<FriendPresence> & {
  friendshipId: string
  name: string
  title?: EquippedTitle | null
}

export interface FriendGroup {
  id: string
  name: string
  sort: number
}

export interface FriendsSnapshot {
  friends: FriendEntry[]
  incoming: FriendRequestEntry[]
  outgoing: FriendRequestEntry[]
  me: { lfg: boolean; lfgNote: string; signature: string }
  groups: FriendGroup[]
}

export interface DirectMessage {
  id: string
  /** The sender's user id. */
  from: string
  body: string
  at: string
  /** When the peer read it. */
  readAt?: string
  recalled: boolean
}

/** A direct message as the per-user stream brings it. */
export interface DirectMessageFrame extends DirectMessage {
  fromName?: string
  friendshipId: string
}

export interface ChatPage {
  /** Oldest first. */
  messages: DirectMessage[]
  hasMore: boolean
}

export type ReportCategory = 'spam_ads' | 'trade_scam' | 'cheat' | 'other'

export interface ChatReport {
  targetId: string
  category: ReportCategory
  detail: string
  friendshipId: string
  chatMessageId?: string
}

/** What a conversation panel talks through: the service here, the main page's relay in the chat window. */
export interface ChatPanelApi {
  list: (friendshipId: string, before?: string) => Promise<ChatPage>
  send: (friendshipId: string, body: string) => Promise<{ message: DirectMessage }>
  read: (friendshipId: string) => Promise<unknown>
  recall?: (friendshipId: string, messageId: string) => Promise<unknown>
  typing?: (friendshipId: string) => Promise<unknown>
  report?: (report: ChatReport) => Promise<unknown>
}
