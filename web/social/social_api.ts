// The service's social paths: the bell, preferences and subscriptions, friends, direct
// messages, groups, the squad call and knocks. Every id reaches its path segment encoded, so
// an id can never name another path.
import { api } from '../account/api'
import { moderation, team } from '../team/team_api'
import type { ChatPage, ChatPanelApi, DirectMessage, FriendsSnapshot, NotificationItem, Subscription } from './social_types'

export type NotificationTarget = { id: string } | { all: true }

export interface FeedbackBody {
  kind: string
  content: string
  image?: string
}

export interface SubscriptionPut {
  kind: string
  target?: string
  enabled?: boolean
  leadMin?: number | null
  notifyAt?: number | null
}

export interface ActiveSubscription {
  kind: string
  title: string
  body: string
  link: string
}

export interface SquadBody {
  friendshipIds: string[]
  era: string
  name?: string
}

const seg = (id: string) => encodeURIComponent(id)
const friendship = (id: string, tail = '') => `/api/friends/${seg(id)}${tail}`

export const socialApi = {
  notifications: () => api.get<{ unread: number; items: NotificationItem[] }>('/api/team/notifications'),
  markRead: (body: NotificationTarget) => api.post('/api/team/notifications/read', body),
  delNotifications: (body: NotificationTarget) => api.post('/api/team/notifications/delete', body),
  feedback: (body: FeedbackBody) => api.post('/api/feedback', body),
  testNotify: (kind: string, target = '') => api.post('/api/admin/test-notify', { kind, target }),
  notifPrefs: () => api.get<{ prefs: Record<string, boolean> }>('/api/me/notification-prefs'),
  putNotifPrefs: (prefs: Record<string, boolean>) => api.put<{ prefs: Record<string, boolean> }>('/api/me/notification-prefs', { prefs }),
  subs: () => api.get<{ subs: Subscription[]; defaultAt?: number | null }>('/api/me/subscriptions'),
  subsActive: () => api.get<{ items: ActiveSubscription[] }>('/api/me/subscriptions/active'),
  putSub: ({ kind, target = '', enabled = true, leadMin, notifyAt }: SubscriptionPut) =>
    api.put('/api/me/subscriptions', {
      kind,
      target,
      enabled,
      ...(leadMin === undefined ? {} : { leadMin }),
      ...(notifyAt === undefined ? {} : { notifyAt }),
    }),
  delSub: (kind: string, target = '') => api.del('/api/me/subscriptions', { kind, target }),
  setState: (ingame: boolean) => api.post('/api/me/state', { ingame }),

  friends: () => api.get<FriendsSnapshot>('/api/friends'),
  recent: () => api.get<{ items: { userId: string; name?: string; username?: string }[] }>('/api/friends/recent'),
  friendRequest: (username: string) => api.post('/api/friends/request', { username }),
  friendAccept: (friendshipId: string) => api.post(friendship(friendshipId, '/accept')),
  friendDecline: (friendshipId: string) => api.post(friendship(friendshipId, '/decline')),
  friendInvite: (friendshipId: string) => api.post<{ code: string }>(friendship(friendshipId, '/invite')),
  friendRemove: (friendshipId: string) => api.del(friendship(friendshipId)),
  friendWatch: (friendshipId: string, on: boolean) => api.put<{ watching: boolean }>(friendship(friendshipId, '/watch'), { on }),

  chatList: (friendshipId: string, before?: string) =>
    api.get<ChatPage>(friendship(friendshipId, '/messages') + (before === undefined ? '' : `?before=${encodeURIComponent(before)}`)),
  chatSend: (friendshipId: string, body: string) => api.post<{ message: DirectMessage }>(friendship(friendshipId, '/messages'), { body }),
  chatRead: (friendshipId: string) => api.post(friendship(friendshipId, '/read')),
  chatRecall: (friendshipId: string, messageId: string) => api.post(friendship(friendshipId, '/messages/recall'), { messageId }),
  chatClear: (friendshipId: string) => api.post(friendship(friendshipId, '/messages/clear')),
  chatTyping: (friendshipId: string) => api.post(friendship(friendshipId, '/typing')),

  setLfg: (body: { on: boolean; note: string }) => api.post<{ lfg: boolean; lfgNote: string }>('/api/me/lfg', body),
  setSignature: (text: string) => api.post<{ signature: string }>('/api/me/signature', { text }),
  groupCreate: (name: string) => api.post<{ group: { id: string; name: string } }>('/api/friends/groups', { name }),
  groupRename: (id: string, name: string) => api.put(`/api/friends/groups/${seg(id)}`, { name }),
  groupDelete: (id: string) => api.del(`/api/friends/groups/${seg(id)}`),
  groupMove: (friendId: string, groupId: string | null) => api.post('/api/friends/groups/member', { friendId, groupId }),
  squad: (body: SquadBody) => api.post<{ code: string; invited: string[]; failed: string[] }>('/api/friends/squad', body),
  // Knocks name a room: its code passes the room paths' own check.
  knock: (code: string) => team.knock(code),
  knockResolve: team.knockResolve,
}

/** A conversation panel on a page that talks to the service itself. */
export const SERVICE_CHAT_API: ChatPanelApi = {
  list: socialApi.chatList,
  send: socialApi.chatSend,
  read: socialApi.chatRead,
  recall: socialApi.chatRecall,
  typing: socialApi.chatTyping,
  report: (report) => moderation.report(report),
}
