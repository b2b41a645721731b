// The chat window's side of the relay: each request travels as a "chat-api" event to the main
// window, whose page performs it and answers "chat-api-res" with the request's id. Requests
// wait (a while) until the main page listens; reads that fail are sent once more, writes never.
import { CHAT_RELAY_EVENTS, type ChatApiResponse, type ShellEvents } from '../shell/bridge/events'
import type { ShellEvent } from '../shell/bridge/page_api'
import { WINDOW_LABELS } from '../shell/bridge/window_labels'

export const READY_WAIT_MS = 3000
export const READY_POLL_MS = 60
export const REQUEST_TIMEOUT_MS = 8000

export const REQUEST_TIMED_OUT = '请求超时'
export const REQUEST_FAILED = '请求失败'

const READ_OPS = new Set(['me', 'friends', 'chatList', 'chatRead', 'recentTeammates'])

/** The time in base 36, "-", then up to six base-36 characters of a random fraction. */
export function newRequestId(): string {
  return `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 8)}`
}

/** The relay itself failed (no answer in time, or the event could not be sent): a read may try again. */
export class RelayFailure extends Error {}

interface Pending {
  resolve: (data: unknown) => void
  reject: (error: Error) => void
  timer: ReturnType<typeof setTimeout>
}

export interface ChatRpc {
  call<T = unknown>(op: string, ...args: unknown[]): Promise<T>
  /** Resolves once the main page has shown that it listens, or after a while in any case. */
  waitReady(): Promise<void>
}

// Listens at once: the main page's ready signal may come before the first request, and any
// answer shows that it listens as well.
export function createChatRpc(events: ShellEvents): ChatRpc {
  const pending = new Map<string, Pending>()
  let ready = false
  const fromMain = (event: ShellEvent) => event.source === WINDOW_LABELS.main
  const ignore = () => undefined

  events
    .listen(CHAT_RELAY_EVENTS.chatApiReady, (event) => {
      if (fromMain(event)) ready = true
    })
    .catch(ignore)
  events
    .listen(CHAT_RELAY_EVENTS.chatApiRes, (event: ShellEvent<ChatApiResponse>) => {
      if (!fromMain(event)) return
      ready = true
      const answer = event.payload
      const request = pending.get(String(answer?.id))
      if (!request) return
      pending.delete(String(answer.id))
      clearTimeout(request.timer)
      if (answer.ok) request.resolve(answer.data)
      else request.reject(new Error(answer.err || REQUEST_FAILED))
    })
    .catch(ignore)

  function waitReady(): Promise<void> {
    const began = Date.now()
    return new Promise((resolve) => {
      const check = () => {
        if (ready || Date.now() - began >= READY_WAIT_MS) resolve()
        else setTimeout(check, READY_POLL_MS)
      }
      check()
    })
  }

  function send(op: string, args: unknown[]): Promise<unknown> {
    const id = newRequestId()
    return new Promise((resolve, reject) => {
      const fail = (message: string) => {
        if (!pending.delete(id)) return
        clearTimeout(timer)
        reject(new RelayFailure(message))
      }
      // No answer in time: the main page is not listening (it may be reloading), so the next
      // request waits for its ready signal again.
      const timer = setTimeout(() => {
        ready = false
        fail(REQUEST_TIMED_OUT)
      }, REQUEST_TIMEOUT_MS)
      pending.set(id, { resolve, reject, timer })
      events.emitTo(WINDOW_LABELS.main, CHAT_RELAY_EVENTS.chatApi, { id, op, args }).catch(() => fail(REQUEST_FAILED))
    })
  }

  async function call<T>(op: string, ...args: unknown[]): Promise<T> {
    await waitReady()
    if (!READ_OPS.has(op)) return (await send(op, args)) as T
    try {
      return (await send(op, args)) as T
    } catch (error) {
      // The main page's own refusal is an answer, not a failure of the relay.
      if (!(error instanceof RelayFailure)) throw error
      await waitReady()
      return (await send(op, args)) as T
    }
  }

  return { call, waitReady }
}
