// One conversation with one friend: the newest page of messages and earlier ones on request,
// sending, the friend's live messages, recalls and typing from the page events of the per-user
// stream, read marks, and the scroll position that decides whether new messages scroll into view.
import { nextTick, onBeforeUnmount, onMounted, ref, type Ref } from 'vue'
import { normalizeError } from '../account/api_error'
import { showToast } from '../shell/kit/toast'
import { SOCIAL_PAGE_EVENTS } from './page_events'
import type { ChatPanelApi, DirectMessage, DirectMessageFrame, FriendEntry } from './social_types'

export const NEAR_BOTTOM_PX = 60
export const INPUT_MAX_PX = 88
export const TYPING_PING_MS = 800
export const TYPING_SHOWN_MS = 3000

export interface ChatPanelParts {
  friend: FriendEntry
  api: ChatPanelApi
  myId: () => string
  scroller: Ref<HTMLElement | undefined>
  input: Ref<HTMLTextAreaElement | undefined>
  onSent: (message: DirectMessage) => void
}

const failed = (error: unknown) => showToast(normalizeError(error).message, 'error')

export function useChatPanel({ friend, api, myId, scroller, input, onSent }: ChatPanelParts) {
  const messages = ref<DirectMessage[]>([])
  const hasMore = ref(false)
  const loading = ref(true)
  const loadingOlder = ref(false)
  const sending = ref(false)
  const draft = ref('')
  const nearBottom = ref(true)
  const newBelow = ref(false)
  const peerTyping = ref(false)
  let typingPing: ReturnType<typeof setTimeout> | undefined
  let typingShown: ReturnType<typeof setTimeout> | undefined

  const fid = () => friend.friendshipId
  const isOwn = (message: DirectMessage) => String(message.from) === myId()

  async function toBottom(): Promise<void> {
    await nextTick()
    const box = scroller.value
    if (box) box.scrollTop = box.scrollHeight
    nearBottom.value = true
    newBelow.value = false
  }

  // Messages count as read only while the page is in view; what arrives while it is not is
  // marked read once it is shown again.
  let readOwed = false
  function markRead(): void {
    readOwed = document.visibilityState === 'hidden'
    if (readOwed) return
    api.read(fid()).then(
      () => (friend.unread = 0),
      () => undefined,
    )
  }

  async function loadNewest(): Promise<void> {
    try {
      const page = await api.list(fid())
      messages.value = page.messages ?? []
      hasMore.value = Boolean(page.hasMore)
    } catch (error) {
      failed(error)
    } finally {
      loading.value = false
    }
    await toBottom()
    input.value?.focus()
  }

  async function loadOlder(): Promise<void> {
    const oldest = messages.value[0]
    if (!oldest || loadingOlder.value) return
    loadingOlder.value = true
    const box = scroller.value
    const oldHeight = box?.scrollHeight ?? 0
    try {
      const page = await api.list(fid(), oldest.id)
      messages.value = [...(page.messages ?? []), ...messages.value]
      hasMore.value = Boolean(page.hasMore)
      await nextTick()
      if (box) box.scrollTop = box.scrollHeight - oldHeight
    } catch (error) {
      failed(error)
    } finally {
      loadingOlder.value = false
    }
  }

  function fitInput(): void {
    const box = input.value
    if (!box) return
    box.style.height = 'auto'
    box.style.height = `${Math.min(box.scrollHeight, INPUT_MAX_PX)}px`
  }

  function onInput(): void {
    fitInput()
    const typing = api.typing
    if (!typing) return
    clearTimeout(typingPing)
    typingPing = setTimeout(() => void typing(fid()).catch(() => undefined), TYPING_PING_MS)
  }

  async function send(): Promise<void> {
    const body = draft.value.trim()
    if (body === '' || sending.value) return
    // The message itself tells the friend; a ping after it would show them typing again.
    clearTimeout(typingPing)
    sending.value = true
    try {
      const { message } = await api.send(fid(), body)
      messages.value = [...messages.value, message]
      draft.value = ''
      await nextTick()
      fitInput()
      onSent(message)
      await toBottom()
    } catch (error) {
      failed(error)
    } finally {
      sending.value = false
    }
  }

  function onKeydown(event: KeyboardEvent): void {
    if (event.key !== 'Enter' || event.shiftKey || event.isComposing) return
    event.preventDefault()
    void send()
  }

  function onScroll(): void {
    const box = scroller.value
    if (!box) return
    nearBottom.value = box.scrollHeight - box.scrollTop - box.clientHeight < NEAR_BOTTOM_PX
    if (nearBottom.value) newBelow.value = false
  }

  function markRecalled(id: string): void {
    const message = messages.value.find((m) => m.id === id)
    if (!message) return
    message.recalled = true
    message.body = ''
  }

  async function recall(message: DirectMessage): Promise<void> {
    if (!api.recall) return
    try {
      await api.recall(fid(), message.id)
      markRecalled(message.id)
      showToast('消息已撤回', 'info')
    } catch (error) {
      failed(error)
    }
  }

  const detailOf = (event: Event) => (event as CustomEvent).detail as Partial<DirectMessageFrame> | undefined
  const forThis = (detail: Partial<DirectMessageFrame> | undefined) => detail !== undefined && String(detail.friendshipId) === fid()

  function onFriendMsg(event: Event): void {
    const frame = detailOf(event)
    if (!frame || !forThis(frame) || messages.value.some((m) => m.id === frame.id)) return
    const { fromName: _name, friendshipId: _fid, ...message } = frame as DirectMessageFrame
    messages.value = [...messages.value, { ...message, recalled: Boolean(message.recalled) }]
    peerTyping.value = false
    if (nearBottom.value) void toBottom()
    else newBelow.value = true
    markRead()
  }

  function onRecall(event: Event): void {
    const frame = detailOf(event)
    if (forThis(frame) && frame?.id !== undefined) markRecalled(String(frame.id))
  }

  function onTyping(event: Event): void {
    const frame = detailOf(event)
    if (!forThis(frame) || String(frame?.from) === myId()) return
    peerTyping.value = true
    if (nearBottom.value) void toBottom()
    clearTimeout(typingShown)
    typingShown = setTimeout(() => (peerTyping.value = false), TYPING_SHOWN_MS)
  }

  function onVisibility(): void {
    if (readOwed && document.visibilityState !== 'hidden') markRead()
  }

  const listeners: [string, (event: Event) => void][] = [
    [SOCIAL_PAGE_EVENTS.friendMsg, onFriendMsg],
    [SOCIAL_PAGE_EVENTS.friendMsgRecall, onRecall],
    [SOCIAL_PAGE_EVENTS.friendTyping, onTyping],
  ]
  onMounted(() => {
    void loadNewest()
    markRead()
    for (const [name, listener] of listeners) window.addEventListener(name, listener)
    document.addEventListener('visibilitychange', onVisibility)
  })
  onBeforeUnmount(() => {
    for (const [name, listener] of listeners) window.removeEventListener(name, listener)
    document.removeEventListener('visibilitychange', onVisibility)
    clearTimeout(typingPing)
    clearTimeout(typingShown)
  })

  return {
    messages,
    hasMore,
    loading,
    loadingOlder,
    sending,
    draft,
    newBelow,
    peerTyping,
    isOwn,
    loadOlder,
    send,
    onInput,
    onKeydown,
    onScroll,
    recall,
    toBottom,
  }
}
