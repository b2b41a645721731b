// The chat window for page tests: the real page modules in a window labelled "chat", the main
// window's page serving the relay over the fake service, and the shell's event relay between
// them. The test drives the clock (fake timers) and the main page's side.
import { flushPromises, mount } from '@vue/test-utils'
import type { Window as TestWindow } from 'happy-dom'
import { createPinia } from 'pinia'
import { vi } from 'vitest'
import { h } from 'vue'
import { fakePageApi, linkFakePageApis, type FakeAnswer } from '../shell/bridge/fake_page_api'
import { fakeService, reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import { shellEvents } from '../shell/bridge/events'
import { PAGE_API_GLOBAL } from '../shell/bridge/page_api'
import { ME, snapshotOf } from './social_test_support'
import type { FriendsSnapshot } from './social_types'

export interface ChatWindowOptions {
  snapshot?: FriendsSnapshot
  answers?: Record<string, ServiceAnswer>
  /** The page address's query, with its "?". */
  query?: string
  /** Whether the main window's user is signed in at start. */
  signedIn?: boolean
  /** Inside the shell (the default) or in a plain browser. */
  shell?: boolean
  commands?: Record<string, FakeAnswer>
  visible?: boolean
}

/** Lets the relay's events and the fake service's answers through, on the fake clock. */
export async function flush(ms = 0): Promise<void> {
  await vi.advanceTimersByTimeAsync(ms)
  await flushPromises()
}

export async function openChatWindow({
  snapshot = snapshotOf(),
  answers = {},
  query = '',
  signedIn = true,
  shell = true,
  commands = {},
  visible = true,
}: ChatWindowOptions = {}) {
  vi.resetModules()
  ;(window as unknown as TestWindow).happyDOM.setURL(`http://127.0.0.1:5173/chat.html${query}`)
  Object.defineProperty(document, 'visibilityState', { value: visible ? 'visible' : 'hidden', configurable: true })
  const main = fakePageApi({ label: 'main' })
  const chat = fakePageApi({ label: 'chat', commands })
  linkFakePageApis(main, chat)
  if (shell) Reflect.set(window, PAGE_API_GLOBAL, chat.api)
  else Reflect.deleteProperty(window, PAGE_API_GLOBAL)
  const service = fakeService({ 'GET /api/friends': reply(snapshot), ...answers })
  vi.stubGlobal('fetch', service.fetch)

  const session = { id: signedIn ? ME.id : '', name: signedIn ? ME.username : '' }
  const { chatApi, followChatWindowEvents } = await import('./chat_page')
  const { serveChatApi, serviceForChat } = await import('./chat_relay')
  const { default: ChatWindow } = await import('./ChatWindow.vue')
  const toasts = (await import('../shell/kit/toast')).useToastState()
  if (shell)
    await serveChatApi(
      shellEvents(main.api.event),
      serviceForChat(() => ({ ...session })),
    )
  const route = followChatWindowEvents(location.search)
  const view = mount(
    { render: () => h(ChatWindow, { api: chatApi, route: route.value }) },
    {
      attachTo: document.body,
      global: { plugins: [createPinia()] },
    },
  )
  await flush()

  const fromMain = (name: string, payload: unknown) => void main.api.event.emitTo('chat', name, payload)
  return {
    view,
    main,
    chat,
    service,
    toasts,
    /** What the main page's session says; change it to sign in or out there. */
    session,
    fromMain,
    /** The shell's own event to the chat window, as `chat_open` sends it. */
    switchTo: (fid: string, view: string | null = null) => chat.deliver('chat-switch', { fid, view }),
    sentToMain: (name: string) =>
      chat.calls
        .filter((call) => call.member === 'event.emitTo' && call.args[0] === 'main' && call.args[1] === name)
        .map((call) => call.args[2]),
    invoked: (command: string) =>
      chat.calls.filter((call) => call.member === 'core.invoke' && call.args[0] === command).map((call) => call.args[1]),
    windowCalls: (member: string) => chat.calls.filter((call) => call.member === `window.${member}`),
    rows: () => view.findAll('[data-test=conv-row]').map((row) => row.text()),
    friendRows: () => view.findAll('[data-test=fv-friend-row]'),
  }
}

export type ChatWindowPage = Awaited<ReturnType<typeof openChatWindow>>

export function setVisibility(state: 'visible' | 'hidden'): void {
  Object.defineProperty(document, 'visibilityState', { value: state, configurable: true })
  document.dispatchEvent(new Event('visibilitychange'))
}
