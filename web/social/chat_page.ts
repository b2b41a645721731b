// The chat window page's own wiring, made once per page load: its requests to the main page
// (listening for the main page's ready signal from the start), the conversation or view the
// shell asks for, and the main page's frames passed on as the page events its parts hear.
import { shallowRef, type ShallowRef } from 'vue'
import { listenShell, pageShellEvents } from '../shell/bridge/desktop'
import { CHAT_RELAY_EVENTS, SHELL_EVENTS, type ShellEventName } from '../shell/bridge/events'
import { WINDOW_LABELS } from '../shell/bridge/window_labels'
import { chatWindowApi } from './chat_api'
import { createChatRpc } from './chat_rpc'
import { dispatchPageEvent, SOCIAL_PAGE_EVENTS } from './page_events'

export const chatApi = chatWindowApi(createChatRpc(pageShellEvents))

/** What the window was asked to show; a new object for every ask, even a repeated one. */
export interface ChatRoute {
  /** The conversation (friendship id), or empty. */
  fid: string
  /** Null keeps the view the window is in. */
  view: 'chat' | 'friends' | null
}

export function routeFromQuery(search: string): ChatRoute {
  const query = new URLSearchParams(search)
  return { fid: query.get('fid') ?? '', view: query.get('view') === 'friends' ? 'friends' : 'chat' }
}

// The friends view wins; otherwise a conversation asks for the chat view, and an ask with
// neither keeps the view the window is in.
export function routeFromSwitch(fid: unknown, view: unknown): ChatRoute {
  const wanted = typeof fid === 'string' ? fid : ''
  if (view === 'friends') return { fid: wanted, view: 'friends' }
  return { fid: wanted, view: wanted !== '' ? 'chat' : null }
}

const RELAYED: [ShellEventName, string][] = [
  [CHAT_RELAY_EVENTS.chatMsg, SOCIAL_PAGE_EVENTS.friendMsg],
  [CHAT_RELAY_EVENTS.chatPresence, SOCIAL_PAGE_EVENTS.chatPresence],
  [CHAT_RELAY_EVENTS.chatRecall, SOCIAL_PAGE_EVENTS.friendMsgRecall],
  [CHAT_RELAY_EVENTS.chatTyping, SOCIAL_PAGE_EVENTS.friendTyping],
  [CHAT_RELAY_EVENTS.chatFriendsDirty, SOCIAL_PAGE_EVENTS.friendsDirty],
]

const ignore = () => undefined

// Frames count only from the main window's page; "chat-switch" comes from the shell itself.
export function followChatWindowEvents(search: string): ShallowRef<ChatRoute> {
  const route = shallowRef(routeFromQuery(search))
  listenShell(SHELL_EVENTS.chatSwitch, ({ payload, source }) => {
    if (source === undefined) route.value = routeFromSwitch(payload?.fid, payload?.view)
  }).catch(ignore)
  for (const [shellName, pageName] of RELAYED) {
    listenShell(shellName, ({ payload, source }) => {
      if (source === WINDOW_LABELS.main) dispatchPageEvent(pageName, payload)
    }).catch(ignore)
  }
  return route
}
