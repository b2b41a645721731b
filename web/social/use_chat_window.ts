// The chat window's state: who is signed in (as the main page says), the friends snapshot,
// the selected conversation and the mode, pins, always-on-top, and the live frames. Every
// request goes through the main page's relay.
import { computed, onBeforeUnmount, onMounted, ref, watch, type Ref } from 'vue'
import { emitShellTo, invokeShell, listenShell, shellPlugin } from '../shell/bridge/desktop'
import { CHAT_RELAY_EVENTS } from '../shell/bridge/events'
import type { Unlisten } from '../shell/bridge/page_api'
import { WINDOW_LABELS } from '../shell/bridge/window_labels'
import { copyText } from '../shell/clipboard/clipboard'
import { errorMessage } from '../shell/format/error_message'
import { showToast } from '../shell/kit/toast'
import type { ChatMe, ChatWindowApi } from './chat_api'
import type { ChatRoute } from './chat_page'
import { readPins, readTopmost, writePins, writeTopmost } from './chat_window_storage'
import { sortConversations } from './friend_lists'
import { SOCIAL_PAGE_EVENTS } from './page_events'
import type { DirectMessage, FriendEntry, FriendGroup, FriendRequestEntry } from './social_types'
import { messagePreview } from './user_frames'

export const SIGN_IN_POLL_MS = 1500
export const SIGN_IN_POLL_FOR_MS = 40_000
export const SIGNED_OUT_TEXT = '未登录——请先在主窗登录'
export const UNREACHABLE_TEXT = '无法连接服务器'

export type ChatMode = 'chat' | 'friends'

const ignore = () => undefined
const shownName = (friend: FriendEntry) => friend.name || friend.username || '好友'
const documentShown = () => document.visibilityState !== 'hidden'

export function useChatWindow(api: ChatWindowApi, route: Ref<ChatRoute>) {
  const friends = ref<FriendEntry[]>([])
  const incoming = ref<FriendRequestEntry[]>([])
  const outgoing = ref<FriendRequestEntry[]>([])
  const groups = ref<FriendGroup[]>([])
  const me = ref({ lfg: false, lfgNote: '', signature: '' })
  const myId = ref('')
  const myName = ref('')
  const blocked = ref('')
  const search = ref('')
  const selected = ref('')
  const target = ref(route.value.fid)
  const mode = ref<ChatMode>(route.value.view === 'friends' ? 'friends' : 'chat')
  const pins = ref(readPins())
  const topmost = ref(readTopmost())
  const clears = ref(0)
  let loaded = false

  const find = (fid: string) => friends.value.find((friend) => friend.friendshipId === fid)
  const selectedFriend = computed(() => (selected.value ? find(selected.value) : undefined))
  const conversations = computed(() => sortConversations(friends.value, search.value, pins.value))
  const unreadTotal = computed(() => friends.value.reduce((sum, friend) => sum + (friend.unread || 0), 0))

  // The main page counts a message as unread unless told that this window showed it.
  function seen(friend: FriendEntry): void {
    emitShellTo(WINDOW_LABELS.main, CHAT_RELAY_EVENTS.chatMsgSeen, { from: String(friend.userId) }).catch(ignore)
  }
  const showing = (fid: string) => documentShown() && mode.value === 'chat' && selected.value === fid

  function select(fid: string): void {
    const friend = find(fid)
    if (!friend) return
    mode.value = 'chat'
    selected.value = fid
    if (friend.unread > 0 && documentShown()) seen(friend)
    friend.unread = 0
    invokeShell('chat_active', { fid }).catch(ignore)
  }

  async function reloadFriends(): Promise<void> {
    try {
      const snapshot = await api.friends()
      friends.value = snapshot?.friends ?? []
      incoming.value = snapshot?.incoming ?? []
      outgoing.value = snapshot?.outgoing ?? []
      groups.value = snapshot?.groups ?? []
      me.value = { lfg: Boolean(snapshot?.me?.lfg), lfgNote: snapshot?.me?.lfgNote ?? '', signature: snapshot?.me?.signature ?? '' }
      loaded = true
    } catch {
      // The lists stay as they were.
    }
  }

  async function loadSession(answer: ChatMe): Promise<void> {
    stopPoll()
    myId.value = answer.id
    blocked.value = ''
    await reloadFriends()
    if (answer.name) myName.value = answer.name
    if (target.value && mode.value === 'chat') select(target.value)
  }

  function signedOut(): void {
    myId.value = ''
    friends.value = []
    incoming.value = []
    outgoing.value = []
    selected.value = ''
    loaded = false
    blocked.value = SIGNED_OUT_TEXT
    startPoll()
  }

  // One poll at a time, one question at a time, for a while after the window lost its user.
  let poll: ReturnType<typeof setInterval> | undefined
  function startPoll(): void {
    if (poll !== undefined) return
    const began = Date.now()
    let asking = false
    poll = setInterval(() => {
      if (Date.now() - began >= SIGN_IN_POLL_FOR_MS) return stopPoll()
      if (asking) return
      asking = true
      api
        .me()
        .then((answer) => {
          if (answer?.id && poll !== undefined) void loadSession(answer)
        })
        .catch(ignore)
        .finally(() => (asking = false))
    }, SIGN_IN_POLL_MS)
  }
  function stopPoll(): void {
    clearInterval(poll)
    poll = undefined
  }

  async function askMe(): Promise<void> {
    try {
      const answer = await api.me()
      if (answer?.id) return void (await loadSession(answer))
      blocked.value = SIGNED_OUT_TEXT
    } catch {
      blocked.value = UNREACHABLE_TEXT
    }
    startPoll()
  }

  function onAuth(id: string): void {
    if (id) {
      stopPoll()
      api
        .me()
        .then((answer) => (answer?.id ? loadSession(answer) : undefined))
        .catch(ignore)
    } else if (myId.value) signedOut()
  }

  const detailOf = (event: Event) => ((event as CustomEvent).detail ?? {}) as Record<string, unknown>

  function onFriendMsg(event: Event): void {
    const frame = detailOf(event)
    const friend = typeof frame.friendshipId === 'string' ? find(frame.friendshipId) : undefined
    if (!friend) return
    friend.lastMsg = messagePreview(frame.body)
    friend.lastMsgAt = typeof frame.at === 'string' ? frame.at : new Date().toISOString()
    // A message counts as seen only while its conversation is in view.
    if (showing(friend.friendshipId)) seen(friend)
    else friend.unread = (friend.unread || 0) + 1
  }

  function onRecall(event: Event): void {
    const friend = find(String(detailOf(event).friendshipId))
    if (!friend?.lastMsg) return
    api
      .friends()
      .then((snapshot) => (friends.value = snapshot?.friends ?? []))
      .catch(ignore)
  }

  function onPresence(event: Event): void {
    const frame = detailOf(event)
    const friend = friends.value.find((entry) => String(entry.userId) === String(frame.userId))
    if (!friend) return
    for (const field of ['online', 'away', 'ingame', 'lfg'] as const) {
      if (frame[field] !== undefined) friend[field] = Boolean(frame[field])
    }
    if (typeof frame.signature === 'string') friend.signature = frame.signature
  }

  // Back in view: the selected conversation's new messages are now seen.
  function onVisibility(): void {
    const friend = selectedFriend.value
    if (!documentShown() || mode.value !== 'chat' || !friend || friend.unread === 0) return
    seen(friend)
    friend.unread = 0
  }

  function onSent(message: DirectMessage): void {
    const friend = selectedFriend.value
    if (!friend) return
    friend.lastMsg = messagePreview(message.body)
    friend.lastMsgAt = message.at
  }

  function togglePin(friend: FriendEntry, announce = false): void {
    const pinned = pins.value.includes(friend.friendshipId)
    pins.value = pinned ? pins.value.filter((fid) => fid !== friend.friendshipId) : [...pins.value, friend.friendshipId]
    writePins(pins.value)
    if (announce) showToast(pinned ? `已取消置顶 ${shownName(friend)}` : `已置顶 ${shownName(friend)}`, 'info')
  }

  async function toggleTopmost(): Promise<void> {
    const on = !topmost.value
    topmost.value = on
    writeTopmost(on)
    try {
      await invokeShell('chat_set_topmost', { on })
    } catch {
      topmost.value = !on
      writeTopmost(!on)
      showToast('置顶设置失败', 'error')
    }
  }

  async function copyId(friend: FriendEntry): Promise<void> {
    const id = friend.username || String(friend.userId)
    const copied = await copyText(id)
    showToast(copied ? `已复制 ID：${id}` : '复制失败', copied ? 'info' : 'error')
  }

  async function clearHistory(friend: FriendEntry): Promise<boolean> {
    try {
      await api.clear(friend.friendshipId)
      delete friend.lastMsg
      delete friend.lastMsgAt
      friend.unread = 0
      clears.value++
      showToast('聊天记录已清空', 'success')
      return true
    } catch (error) {
      showToast(errorMessage(error, '清空失败'), 'error')
      return false
    }
  }

  function forget(friend: FriendEntry): void {
    friends.value = friends.value.filter((entry) => entry.friendshipId !== friend.friendshipId)
    if (selected.value === friend.friendshipId) selected.value = ''
  }

  function setMode(next: ChatMode): void {
    mode.value = next
    if (next === 'friends') void reloadFriends()
  }

  const windowOp = (op: 'minimize' | 'hide') =>
    void shellPlugin('window')
      .then((win) => win[op]())
      .catch(ignore)

  watch(route, (next) => {
    target.value = next.fid
    if (next.view === 'friends') setMode('friends')
    else if (next.fid && loaded) select(next.fid)
  })

  const unlistens: Promise<Unlisten | undefined>[] = []
  const pageListeners: [string, (event: Event) => void][] = [
    [SOCIAL_PAGE_EVENTS.friendMsg, onFriendMsg],
    [SOCIAL_PAGE_EVENTS.chatPresence, onPresence],
    [SOCIAL_PAGE_EVENTS.friendMsgRecall, onRecall],
    [SOCIAL_PAGE_EVENTS.friendsDirty, () => void reloadFriends()],
  ]
  onMounted(() => {
    if (topmost.value) invokeShell('chat_set_topmost', { on: true }).catch(ignore)
    unlistens.push(
      listenShell(CHAT_RELAY_EVENTS.chatAuth, ({ payload, source }) => {
        if (source === WINDOW_LABELS.main) onAuth(typeof payload?.id === 'string' ? payload.id : '')
      }).catch(ignore),
    )
    for (const [name, listener] of pageListeners) window.addEventListener(name, listener)
    document.addEventListener('visibilitychange', onVisibility)
    void askMe()
  })
  onBeforeUnmount(() => {
    stopPoll()
    for (const unlisten of unlistens) void unlisten.then((stop) => stop?.()).catch(ignore)
    for (const [name, listener] of pageListeners) window.removeEventListener(name, listener)
    document.removeEventListener('visibilitychange', onVisibility)
  })

  return {
    api,
    friends,
    incoming,
    outgoing,
    groups,
    me,
    myId,
    myName,
    blocked,
    search,
    selected,
    selectedFriend,
    mode,
    pins,
    topmost,
    clears,
    conversations,
    unreadTotal,
    select,
    reloadFriends,
    onSent,
    togglePin,
    toggleTopmost,
    copyId,
    clearHistory,
    forget,
    setMode,
    minimize: () => windowOp('minimize'),
    hide: () => windowOp('hide'),
  }
}

export type ChatWindowState = ReturnType<typeof useChatWindow>
