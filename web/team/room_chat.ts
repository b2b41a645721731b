// The room chat of custom rooms, with the store's system lines beside it.
import { computed, ref, type ComputedRef, type Ref } from 'vue'
import { errorMessage } from '../shell/format/error_message'
import { notifyDesktop } from '../shell/notify/notify_gate'
import { showToast } from '../shell/kit/toast'
import {
  CHAT_CAP,
  CHAT_CATCH_UP,
  CHAT_NOTIFY_LIMIT,
  CHAT_PAGE,
  CHAT_SEND_LIMIT,
  earlierMessages,
  hasId,
  mergedChat,
  messageText,
  newest,
} from './chat_list'
import type { Room, RoomChatMessage, SystemLine } from './room_types'
import { team } from './team_api'

const SYSTEM_LINES_KEPT = 30
const UNREAD_CAP = 999

export interface ChatContext {
  room: Ref<Room | null>
  isCustom: ComputedRef<boolean>
  chatMuteReason: ComputedRef<string>
  myId: () => string
  myUsername: () => string
  isBlocked: (userId: string) => boolean
}

function systemLineId(): string {
  const hex = Math.floor(Math.random() * 0x10000)
    .toString(16)
    .padStart(4, '0')
  return `sys-${Date.now()}-${hex}`
}

export function roomChat(context: ChatContext) {
  const { room } = context
  const chat = ref<RoomChatMessage[]>([])
  const chatSys = ref<SystemLine[]>([])
  const chatSeen = ref(new Set<string>())
  const chatUnread = ref(0)
  const chatNearBottom = ref(true)
  const chatFull = ref(false)
  const chatEnd = ref(false)
  const chatLoading = ref(false)
  const chatLoadingMore = ref(false)
  const chatSending = ref(false)
  const chatKey = ref('')
  const code = computed(() => room.value?.code ?? '')

  function pushSysEvent(text: string): void {
    if (!text) return
    const line = { id: systemLineId(), body: text, createdAt: new Date().toISOString() }
    chatSys.value = newest([...chatSys.value, line], SYSTEM_LINES_KEPT)
  }

  function resetChat(): void {
    chatKey.value = ''
    chat.value = []
    chatSys.value = []
    chatSeen.value = new Set()
    chatUnread.value = 0
    chatFull.value = false
    chatEnd.value = false
    chatLoading.value = false
    chatLoadingMore.value = false
  }

  function syncChatVisibility(): void {
    if (!room.value) return
    if (context.isCustom.value) {
      const key = `${room.value.id}:${room.value.era}`
      if (chatKey.value === key) return
      resetChat()
      chatKey.value = key
      void loadChat()
      return
    }
    if (chat.value.length || chatSys.value.length || chatUnread.value) resetChat()
    chatKey.value = ''
  }

  function mergeChatMessages(list: readonly RoomChatMessage[]): void {
    chat.value = mergedChat(chat.value, chatSeen.value, list.filter(hasId))
  }

  // Chat answered for a room left meanwhile belongs to no room shown now.
  const stillIn = (held: string) => code.value === held

  async function loadChat(): Promise<void> {
    if (!room.value || !context.isCustom.value || chatLoading.value) return
    chatLoading.value = true
    const held = code.value
    try {
      const answer = await team.messages(held, { limit: CHAT_PAGE })
      if (!stillIn(held)) return
      const messages = answer?.messages ?? []
      chat.value = []
      chatSeen.value = new Set()
      mergeChatMessages(messages)
      chatFull.value = Boolean(answer?.full)
      chatEnd.value = messages.length < CHAT_PAGE
      chatUnread.value = 0
    } catch {
      // The previous chat stays.
    } finally {
      if (stillIn(held)) chatLoading.value = false
    }
  }

  async function loadEarlierChat(): Promise<void> {
    if (!room.value || !context.isCustom.value || chatLoadingMore.value || chatEnd.value || chat.value.length === 0) return
    chatLoadingMore.value = true
    const held = code.value
    try {
      const answer = await team.messages(held, { before: chat.value[0].createdAt, limit: CHAT_PAGE })
      if (!stillIn(held)) return
      const earlier = earlierMessages(chat.value, answer?.messages ?? [])
      for (const message of earlier) chatSeen.value.add(String(message.id))
      chat.value = [...earlier, ...chat.value]
      if (earlier.length < CHAT_PAGE) chatEnd.value = true
      if (typeof answer?.full === 'boolean') chatFull.value = answer.full
    } catch {
      // Nothing earlier this time.
    } finally {
      if (stillIn(held)) chatLoadingMore.value = false
    }
  }

  async function catchUpChat(): Promise<void> {
    if (!room.value || !context.isCustom.value) return
    if (chat.value.length === 0) return loadChat()
    const held = code.value
    try {
      const answer = await team.messagesAfter(held, chat.value[chat.value.length - 1].createdAt || undefined, CHAT_CATCH_UP)
      if (!stillIn(held)) return
      for (const message of answer?.messages ?? []) onChatMessage(message)
    } catch {
      // The next catch-up tries again.
    }
  }

  function onChatMessage(message: RoomChatMessage | undefined): void {
    if (!message || !hasId(message) || chatSeen.value.has(String(message.id))) return
    chatSeen.value.add(String(message.id))
    chat.value = newest([...chat.value, message], CHAT_CAP)
    const sender = String(message.userId)
    if (sender === context.myId() || context.isBlocked(sender)) return
    if (!chatNearBottom.value) chatUnread.value = Math.min(UNREAD_CAP, chatUnread.value + 1)
    const text = messageText(message)
    const username = context.myUsername()
    const mentioned = username !== '' && text.includes(`@${username}`)
    if (mentioned || sender === String(room.value?.hostUserId)) {
      notifyDesktop(
        message.name || message.username || '队友',
        text.slice(0, CHAT_NOTIFY_LIMIT),
        'room-chat',
        '',
        false,
        `/team/${code.value}`,
      )
    }
  }

  async function sendChat(text: string): Promise<void> {
    const body = text.trim().slice(0, CHAT_SEND_LIMIT)
    if (!body) return
    if (context.chatMuteReason.value) return showToast(context.chatMuteReason.value, 'error')
    if (!room.value || chatSending.value) return
    chatSending.value = true
    const held = code.value
    try {
      const answer = await team.sendMessage(held, body)
      if (!stillIn(held)) return
      if (answer?.message) onChatMessage(answer.message)
      else await loadChat()
    } catch (error) {
      showToast(errorMessage(error, '发送失败'), 'error')
    } finally {
      chatSending.value = false
    }
  }

  return {
    chat,
    chatSys,
    chatSeen,
    chatUnread,
    chatNearBottom,
    chatFull,
    chatEnd,
    chatLoading,
    chatLoadingMore,
    chatSending,
    chatKey,
    pushSysEvent,
    resetChat,
    syncChatVisibility,
    mergeChatMessages,
    loadChat,
    loadEarlierChat,
    catchUpChat,
    onChatMessage,
    sendChat,
  }
}
