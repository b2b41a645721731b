// The events the shell sends to its pages, each name with its payload, and the typed way to
// listen and emit. The shell writes the same names from config/shell_events.hpp.
import { NOT_IN_SHELL, type NotifCard } from './commands'
import type { PageEventApi, ShellEvent, Unlisten } from './page_api'

export const SHELL_EVENTS = {
  /** The main window gained the focus. */
  winFocus: 'app://win-focus',
  /** The user quits: the main page says goodbye to its room, then calls `wf_quit`. */
  beforeQuit: 'app://before-quit',
  /** A card for the notification pop-up. */
  notifCard: 'app://notif-card',
  /** A card was clicked: the main page opens its link. */
  notifNav: 'app://notif-nav',
  /** The chat window shows another conversation or view. */
  chatSwitch: 'chat-switch',
  /** Whether the game's window has the focus. */
  ingameChanged: 'ingame-changed',
} as const satisfies Record<keyof PayloadByKey, string>

// The tray's items reach the main page as DOM events that the shell dispatches there; the page
// also takes shell events of the same names, with the same payloads.
export const TRAY_PAGE_EVENTS = {
  /** The tray's room item: open that room. */
  trayRoom: 'app://tray-room',
  /** The tray's notification item: open the notification panel. */
  openNotifications: 'app://open-notifications',
  /** The tray's settings item: open the settings dialog. */
  openSettings: 'app://open-settings',
} as const satisfies Record<keyof TrayPayloadByKey, string>

interface TrayPayloadByKey {
  /** The room code, as the tray holds it. */
  trayRoom: string
  openNotifications: null
  openSettings: null
}

export interface ChatSwitch {
  fid: string
  /** "friends" for the friends list; null when the caller named no view. */
  view: string | null
}

// Each event's payload, under the key of its name above: a name without a payload, or a
// payload without a name, does not compile.
interface PayloadByKey {
  winFocus: true
  beforeQuit: null
  notifCard: NotifCard
  /** The link, unchanged. */
  notifNav: string
  chatSwitch: ChatSwitch
  ingameChanged: boolean
}

// Between the main page and the chat window, through the shell's event relay: the main page
// passes on what its per-user stream brings, the chat window reports what it has shown.
export const CHAT_RELAY_EVENTS = {
  /** The main page's user changed: the chat window follows. */
  chatAuth: 'chat-auth',
  /** A direct message arrived on the main page's per-user stream. */
  chatMsg: 'chat-msg',
  chatPresence: 'chat-presence',
  chatRecall: 'chat-recall',
  chatTyping: 'chat-typing',
  /** The friends snapshot changed: the chat window reloads it. */
  chatFriendsDirty: 'chat-friends-dirty',
  /** The chat window showed a friend's messages. */
  chatMsgSeen: 'chat-msg-seen',
  /** A request of the chat window, performed by the main page. */
  chatApi: 'chat-api',
  /** The main page's answer to one request. */
  chatApiRes: 'chat-api-res',
  /** The main page now takes requests; once per main page load. */
  chatApiReady: 'chat-api-ready',
} as const satisfies Record<keyof RelayPayloadByKey, string>

/** A frame of the per-user stream, passed on unchanged. */
export type StreamFrame = Record<string, unknown>

export interface ChatApiRequest {
  id: string
  op: string
  args: unknown[]
}

export type ChatApiResponse = { id: string; ok: true; data: unknown } | { id: string; ok: false; err: string }

interface RelayPayloadByKey {
  /** The signed-in user's id, or empty. */
  chatAuth: { id: string }
  chatMsg: StreamFrame
  chatPresence: StreamFrame
  chatRecall: StreamFrame
  chatTyping: StreamFrame
  chatFriendsDirty: true
  /** The friend's user id. */
  chatMsgSeen: { from: string }
  chatApi: ChatApiRequest
  chatApiRes: ChatApiResponse
  chatApiReady: true
}

type EventKey = keyof typeof SHELL_EVENTS
type TrayEventKey = keyof typeof TRAY_PAGE_EVENTS
type RelayEventKey = keyof typeof CHAT_RELAY_EVENTS

export type ShellEventName =
  | (typeof SHELL_EVENTS)[EventKey]
  | (typeof TRAY_PAGE_EVENTS)[TrayEventKey]
  | (typeof CHAT_RELAY_EVENTS)[RelayEventKey]

export type ShellEventPayloads = { [K in EventKey as (typeof SHELL_EVENTS)[K]]: PayloadByKey[K] } & {
  [K in TrayEventKey as (typeof TRAY_PAGE_EVENTS)[K]]: TrayPayloadByKey[K]
} & { [K in RelayEventKey as (typeof CHAT_RELAY_EVENTS)[K]]: RelayPayloadByKey[K] }

export interface ShellEvents {
  listen<N extends ShellEventName>(name: N, handler: (event: ShellEvent<ShellEventPayloads[N]>) => void): Promise<Unlisten>
  /** To every window. */
  emit<N extends ShellEventName>(name: N, payload: ShellEventPayloads[N]): Promise<null>
  /** To the window of that label only. */
  emitTo<N extends ShellEventName>(label: string, name: N, payload: ShellEventPayloads[N]): Promise<null>
}

// The typed events over the page API's event member; without one (a plain browser) every
// call rejects with NOT_IN_SHELL.
export function shellEvents(api: PageEventApi | undefined): ShellEvents {
  if (api === undefined) {
    const outside = (): Promise<never> => Promise.reject(NOT_IN_SHELL)
    return { listen: outside, emit: outside, emitTo: outside }
  }
  return {
    listen: (name, handler) => api.listen(name, handler as (event: ShellEvent) => void),
    emit: (name, payload) => api.emit(name, payload),
    emitTo: (label, name, payload) => api.emitTo(label, name, payload),
  }
}
