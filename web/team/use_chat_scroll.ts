// The chat list's scrolling: whether it is near its end, the unread count that depends on it,
// following new messages, and keeping the view still when earlier messages go in front.
import { nextTick, onMounted, watch, type Ref } from 'vue'

/** Closer to the end than this counts as at the end. */
export const NEAR_END_PX = 90

export const isNearEnd = (box: { scrollHeight: number; scrollTop: number; clientHeight: number }) =>
  box.scrollHeight - box.scrollTop - box.clientHeight < NEAR_END_PX

interface ScrollStore {
  chatNearBottom: boolean
  chatUnread: number
}

export function useChatScroll(list: Ref<HTMLElement | undefined>, store: ScrollStore, messageCount: () => number) {
  function onScroll(): void {
    if (!list.value) return
    const near = isNearEnd(list.value)
    store.chatNearBottom = near
    if (near) store.chatUnread = 0
  }

  function toEnd(smooth = false): void {
    const box = list.value
    if (!box) return
    if (smooth && typeof box.scrollTo === 'function') box.scrollTo({ top: box.scrollHeight, behavior: 'smooth' })
    else box.scrollTop = box.scrollHeight
  }

  async function toEndAfterDraw(): Promise<void> {
    await nextTick()
    toEnd()
  }

  function jumpToNew(): void {
    store.chatUnread = 0
    store.chatNearBottom = true
    toEnd(true)
  }

  /** Runs `load` and keeps the same messages in view: the list grows above them. */
  async function keepPlace(load: () => Promise<void>): Promise<void> {
    const box = list.value
    const top = box?.scrollTop ?? 0
    const height = box?.scrollHeight ?? 0
    await load()
    await nextTick()
    if (box) box.scrollTop = top + (box.scrollHeight - height)
  }

  watch(messageCount, () => {
    if (store.chatNearBottom) void toEndAfterDraw()
  })
  onMounted(() => void toEndAfterDraw())

  return { onScroll, toEnd, toEndAfterDraw, jumpToNew, keepPlace }
}
