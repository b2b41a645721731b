// The window events the main page's per-user stream dispatches for the pages that show what
// it carries: the conversation panel, the market and the announcement bar.

export const SOCIAL_PAGE_EVENTS = {
  /** Detail: the direct-message frame. */
  friendMsg: 'app://friend-msg',
  /** Detail: {id, friendshipId}. */
  friendMsgRecall: 'app://friend-msg-recall',
  /** Detail: {friendshipId, from}. */
  friendTyping: 'app://friend-typing',
  /** In the chat window. Detail: the presence frame. */
  chatPresence: 'app://chat-presence',
  /** In the chat window: the friends snapshot changed. No detail. */
  friendsDirty: 'app://friends-dirty',
  /** Detail: {slug}. */
  tradeLive: 'app://trade-live',
  /** No detail. */
  annRefresh: 'app://ann-refresh',
} as const

export function dispatchPageEvent(name: string, detail?: unknown): void {
  window.dispatchEvent(new CustomEvent(name, { detail }))
}
