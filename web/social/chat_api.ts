// What the chat window asks of the service, through the main page's relay. It is also the
// conversation panel's api there.
import type { ChatRpc } from './chat_rpc'
import type { ChatPage, ChatPanelApi, ChatReport, DirectMessage, FriendsSnapshot } from './social_types'

export interface ChatMe {
  id: string
  name: string
}

export interface RecentTeammate {
  userId: string
  name?: string
  username?: string
}

export interface ChatWindowApi extends Required<ChatPanelApi> {
  me(): Promise<ChatMe>
  friends(): Promise<FriendsSnapshot>
  clear(friendshipId: string): Promise<unknown>
  report(report: ChatReport | object): Promise<unknown>
  friendRequest(username: string): Promise<unknown>
  friendAccept(friendshipId: string): Promise<unknown>
  friendDecline(friendshipId: string): Promise<unknown>
  friendRemove(friendshipId: string): Promise<unknown>
  friendInvite(friendshipId: string): Promise<{ code: string }>
  setLfg(on: boolean, note: string): Promise<{ lfg: boolean; lfgNote: string }>
  setSignature(text: string): Promise<{ signature: string }>
  recentTeammates(): Promise<{ items: RecentTeammate[] }>
  groupCreate(name: string): Promise<{ group: { id: string; name: string } }>
  groupRename(id: string, name: string): Promise<unknown>
  groupDelete(id: string): Promise<unknown>
  /** A group id given as a number travels as text; null takes the friend out of any group. */
  groupMove(userId: string, groupId: string | number | null): Promise<unknown>
}

export function chatWindowApi({ call }: ChatRpc): ChatWindowApi {
  return {
    me: () => call('me'),
    friends: () => call('friends'),
    list: (fid, before) => call<ChatPage>('chatList', fid, ...(before === undefined ? [] : [before])),
    send: (fid, body) => call<{ message: DirectMessage }>('chatSend', fid, body),
    read: (fid) => call('chatRead', fid),
    recall: (fid, messageId) => call('chatRecall', fid, messageId),
    clear: (fid) => call('chatClear', fid),
    typing: (fid) => call('chatTyping', fid),
    report: (report) => call('report', report),
    friendRequest: (username) => call('friendRequest', username),
    friendAccept: (fid) => call('friendAccept', fid),
    friendDecline: (fid) => call('friendDecline', fid),
    friendRemove: (fid) => call('friendRemove', fid),
    friendInvite: (fid) => call('friendInvite', fid),
    setLfg: (on, note) => call('setLfg', on, note),
    setSignature: (text) => call('setSignature', text),
    recentTeammates: () => call('recentTeammates'),
    groupCreate: (name) => call('groupCreate', name),
    groupRename: (id, name) => call('groupRename', id, name),
    groupDelete: (id) => call('groupDelete', id),
    groupMove: (userId, groupId) => call('groupMove', userId, groupId === null ? null : String(groupId)),
  }
}
