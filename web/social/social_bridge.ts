// The main page's link between the service's per-user stream, the social store and the shell:
// one stream per signed-in user, the lists it loads, the tray badge, and what the chat window
// reports back. Only the main page runs it, once.
import { watch } from 'vue'
import { useAuthStore } from '../account/auth'
import { emitShellTo, inShell, listenShell, pageShellEvents, setTrayBadge } from '../shell/bridge/desktop'
import { openEventStream } from '../shell/bridge/event_stream'
import { CHAT_RELAY_EVENTS } from '../shell/bridge/events'
import { streamLink } from '../shell/bridge/stream_link'
import { WINDOW_LABELS } from '../shell/bridge/window_labels'
import { followNotifyPreferences } from '../shell/notify/notify_gate'
import { checkActiveSubscriptions } from '../shell/update/alive_marker'
import { serveChatApi, serviceForChat } from './chat_relay'
import { socialApi } from './social_api'
import { useSocialStore } from './social_store'
import { USER_FRAMES, userFrameHandlers, type UserFrameName } from './user_frames'

export const USER_EVENTS_PATH = '/api/me/events'

const ignore = () => undefined

export function startSocialBridge(): void {
  const store = useSocialStore()
  const auth = useAuthStore()
  const signedInId = () => (auth.user ? String(auth.user.id) : '')

  // A load that finishes after its user has gone is dropped.
  function load<T>(id: string, request: () => Promise<T>, take: (answer: T) => void): void {
    request()
      .then((answer) => {
        if (signedInId() === id) take(answer)
      })
      .catch(ignore)
  }

  function reloadFriends(): void {
    load(signedInId(), socialApi.friends, (snapshot) => (store.friends = snapshot))
    if (inShell) emitShellTo(WINDOW_LABELS.chat, CHAT_RELAY_EVENTS.chatFriendsDirty, true).catch(ignore)
  }

  function loadLists(id: string): void {
    load(id, socialApi.notifications, (answer) => {
      store.unread = answer.unread ?? 0
      store.notifyItems = answer.items ?? []
    })
    load(id, socialApi.notifPrefs, (answer) => {
      store.prefs = answer.prefs ?? {}
      store.prefsLoaded = true
    })
    load(id, socialApi.subs, (answer) => {
      store.subs = answer.subs ?? []
      store.subDefaultAt = answer.defaultAt ?? null
    })
    load(id, socialApi.friends, (snapshot) => (store.friends = snapshot))
  }

  const handlers = userFrameHandlers(store, { reloadFriends })
  const link = streamLink<UserFrameName>({
    frames: USER_FRAMES,
    open: () => openEventStream(USER_EVENTS_PATH),
    wanted: (id) => signedInId() === id,
    onFrame: (name, data) => {
      try {
        void Promise.resolve(handlers[name](data)).catch(ignore)
      } catch {
        // A frame that fails leaves the store as it was.
      }
    },
    // Frames sent while the stream was down are lost: the lists are read again.
    onReopen: () => loadLists(signedInId()),
  })

  async function connectUserEvents(id: string): Promise<void> {
    if (inShell) emitShellTo(WINDOW_LABELS.chat, CHAT_RELAY_EVENTS.chatAuth, { id }).catch(ignore)
    link.close()
    if (!id) return store.reset()
    await link.connect(id)
    if (signedInId() !== id || link.isDown()) return
    loadLists(id)
    checkActiveSubscriptions()
  }

  followNotifyPreferences(store.prefOn)
  if (inShell) {
    const me = () => ({ id: signedInId(), name: auth.user?.username || auth.user?.name || '' })
    serveChatApi(pageShellEvents, serviceForChat(me)).catch(ignore)
    // Only the chat window says what it has shown.
    listenShell(CHAT_RELAY_EVENTS.chatMsgSeen, ({ payload, source }) => {
      if (source !== WINDOW_LABELS.chat) return
      const friend = store.friendPresence(payload?.from)
      if (friend) friend.unread = 0
    }).catch(ignore)
  }
  // Sent at start too: a reload whose true count is 0 must not leave the last page's number.
  watch(() => store.unread + (store.friends?.incoming.length ?? 0), setTrayBadge, { immediate: true })
  watch(signedInId, (id) => void connectUserEvents(id), { immediate: true })
}
