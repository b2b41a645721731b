// What each frame of the per-user stream does: the store, toasts, the notification gate, the
// page events and, inside the shell, the chat window's events. Names missing in a frame read
// as "好友"; a frame whose data does not parse arrives as null.
import { emitShellTo, inShell, invokeShell } from '../shell/bridge/desktop'
import { CHAT_RELAY_EVENTS } from '../shell/bridge/events'
import type { FrameData } from '../shell/bridge/stream_link'
import { WINDOW_LABELS } from '../shell/bridge/window_labels'
import { showToast } from '../shell/kit/toast'
import { notifyDesktop } from '../shell/notify/notify_gate'
import { dispatchPageEvent, SOCIAL_PAGE_EVENTS } from './page_events'
import type { useSocialStore } from './social_store'

export const USER_FRAMES = [
  'notification',
  'friend_online',
  'friend_presence',
  'friend_request',
  'friend_accept',
  'friend_invite',
  'friend_msg',
  'friend_msg_recall',
  'friend_typing',
  'trade_watch',
  'announce',
] as const
export type UserFrameName = (typeof USER_FRAMES)[number]

export const PRODUCT_NAME = '青梧工坊'
const SOMEONE = '好友'
const PREVIEW_CHARS = 60

const text = (value: unknown): string => (typeof value === 'string' ? value : value === undefined || value === null ? '' : String(value))
const nameOf = (value: unknown): string => text(value) || SOMEONE
const field = (value: unknown, name: string): unknown =>
  typeof value === 'object' && value !== null ? Reflect.get(value, name) : undefined
const ignore = () => undefined

/** The "item" query value of a market link: lower-case letters, digits and "_"; empty when none. */
export function tradeSlugOf(link: string): string {
  return /[?&]item=([a-z0-9_]+)/.exec(link)?.[1] ?? ''
}

/** The first characters of a message body, counted as the reader sees them. */
export function messagePreview(body: unknown): string {
  return Array.from(text(body)).slice(0, PREVIEW_CHARS).join('')
}

function each(...steps: (() => void)[]): void {
  for (const step of steps) {
    try {
      step()
    } catch {
      // One failed step leaves the next to run.
    }
  }
}

type SocialStore = ReturnType<typeof useSocialStore>
type Handler = (data: FrameData | null) => void | Promise<void>

export interface FrameEffects {
  reloadFriends: () => void
  /** The notification gate. */
  notify?: typeof notifyDesktop
}

export function userFrameHandlers(
  store: SocialStore,
  { reloadFriends, notify = notifyDesktop }: FrameEffects,
): Record<UserFrameName, Handler> {
  const toChatWindow = (name: (typeof CHAT_RELAY_EVENTS)['chatMsg' | 'chatPresence' | 'chatRecall' | 'chatTyping'], data: FrameData) => {
    if (inShell) emitShellTo(WINDOW_LABELS.chat, name, data).catch(ignore)
  }

  function countUnread(data: FrameData): void {
    const friend = store.friendPresence(data.from)
    if (friend) friend.unread = (friend.unread || 0) + 1
    const from = nameOf(data.fromName)
    const preview = messagePreview(data.body)
    showToast(`${from}：${preview}`, 'info')
    notify(`${from} 发来消息`, preview, `fm:${text(data.id) || text(data.from)}:${text(data.at)}`, 'friend_msg', false, '/friends')
  }

  async function chatWindowShows(friendshipId: string): Promise<boolean> {
    try {
      return (await invokeShell('chat_is_open', { fid: friendshipId })) === true
    } catch {
      return false
    }
  }

  // Most frames mean nothing without their data: one that did not parse is dropped.
  const onData =
    (handle: (data: FrameData) => void | Promise<void>): Handler =>
    (data) =>
      data === null ? undefined : handle(data)

  return {
    notification: onData((data) => {
      const title = text(data.title)
      const kind = text(data.kind)
      const link = text(data.link)
      each(
        () => store.onNotificationFrame(data),
        () => notify(title || PRODUCT_NAME, text(data.body), `me:${text(data.id) || title}`, kind, Boolean(data.test), link),
        () => {
          if (kind !== 'friend') showToast(title || '收到新通知', 'info')
        },
        () => {
          if (kind === 'trade') dispatchPageEvent(SOCIAL_PAGE_EVENTS.tradeLive, { slug: tradeSlugOf(link) })
        },
      )
    }),
    friend_online: onData((data) => {
      const name = nameOf(data.name)
      store.onFriendOnline(data)
      showToast(`${name} 上线了`, 'info')
      notify(`${name} 上线了`, '', `fo:${text(data.userId)}`, 'friend_online', false, '/friends')
    }),
    friend_presence: onData((data) => {
      store.onFriendPresence(data)
      toChatWindow(CHAT_RELAY_EVENTS.chatPresence, data)
    }),
    friend_request: (data) => {
      const name = text(field(data?.from, 'name'))
      if (name) showToast(`${name} 请求添加你为好友`, 'info')
      reloadFriends()
    },
    friend_accept: (data) => {
      const name = text(field(data?.user, 'name'))
      if (name) showToast(`${name} 通过了你的好友请求`, 'success')
      reloadFriends()
    },
    friend_invite: onData((data) => {
      const name = nameOf(field(data.from, 'name'))
      const room = text(data.room)
      showToast(`${name} 邀请你组队 · 房间 ${room}`, 'info')
      notify(`${name} 邀请你组队`, `房间 ${room}`, `fi:${text(field(data.from, 'userId'))}:${room}`, 'friend_invite', false, '/team')
      reloadFriends()
    }),
    friend_msg: onData(async (data) => {
      dispatchPageEvent(SOCIAL_PAGE_EVENTS.friendMsg, data)
      if (!inShell) return countUnread(data)
      toChatWindow(CHAT_RELAY_EVENTS.chatMsg, data)
      if (!(await chatWindowShows(text(data.friendshipId)))) countUnread(data)
    }),
    friend_msg_recall: onData((data) => {
      dispatchPageEvent(SOCIAL_PAGE_EVENTS.friendMsgRecall, data)
      toChatWindow(CHAT_RELAY_EVENTS.chatRecall, data)
      reloadFriends()
    }),
    friend_typing: onData((data) => {
      toChatWindow(CHAT_RELAY_EVENTS.chatTyping, data)
      dispatchPageEvent(SOCIAL_PAGE_EVENTS.friendTyping, data)
    }),
    trade_watch: onData((data) => {
      const slug = text(data.slug)
      const line = `关注物品「${slug}」有新挂单`
      showToast(line, 'info')
      notify(line, '', `tw:${slug}`, 'trade_watch', false, `/trade?item=${encodeURIComponent(slug)}`)
      dispatchPageEvent(SOCIAL_PAGE_EVENTS.tradeLive, { slug })
    }),
    announce: () => {
      notify('新公告发布', '站点有更新，点击查看', 'announce', 'announce', false, '/')
      dispatchPageEvent(SOCIAL_PAGE_EVENTS.annRefresh)
    },
  }
}
