// A page for the social tests: the fake service with the social paths, the per-user stream as
// a source the test drives, and (unless the case says otherwise) the shell's page API stand-in
// recording commands and events. Served over http, so requests and streams go through fetch
// and EventSource.
import type { Window as TestWindow } from 'happy-dom'
import { vi } from 'vitest'
import AUTH_ME from '../../tests/wire/auth_me.json'
import NOTIFICATIONS from '../../tests/wire/notifications.json'
import SENT_FRIENDS from '../../tests/wire/social_friends.json'
import SENT_MESSAGES from '../../tests/wire/social_messages.json'
import SENT_PREFS from '../../tests/wire/social_notification_prefs.json'
import { fakePageApi, type FakeAnswer } from '../shell/bridge/fake_page_api'
import { FakeEventSource, fakeService, reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import { PAGE_API_GLOBAL } from '../shell/bridge/page_api'
import type { DirectMessage, FriendEntry, FriendsSnapshot } from './social_types'

export const ME = { ...AUTH_ME.user }

// A friend as the service lists one, offline and quiet unless the case says otherwise.
const SENT_FRIEND = SENT_FRIENDS.friends[1] as FriendEntry

export function friendOf(userId: string, fields: Partial<FriendEntry> = {}): FriendEntry {
  return {
    ...SENT_FRIEND,
    userId,
    username: `user${userId}`,
    name: `好友${userId}`,
    friendshipId: `00000000-0000-4000-8000-${userId.padStart(12, '0')}`,
    online: false,
    lfg: false,
    lfgNote: '',
    signature: '',
    unread: 0,
    groupId: null,
    friendedAt: '2026-12-01T08:00:00.000Z',
    lastSeen: '2026-12-17T11:00:00.000Z',
    room: null,
    ...fields,
  }
}

export function snapshotOf(friends: FriendEntry[] = [], fields: Partial<FriendsSnapshot> = {}): FriendsSnapshot {
  return { ...(SENT_FRIENDS as FriendsSnapshot), friends, incoming: [], outgoing: [], groups: [], ...fields }
}

export function messageOf(id: string, fields: Partial<DirectMessage> = {}): DirectMessage {
  return {
    ...(SENT_MESSAGES.messages[0] as DirectMessage),
    id,
    from: ME.id,
    body: `消息${id}`,
    at: '2026-12-17T11:59:00.000Z',
    readAt: undefined,
    ...fields,
  }
}

/** The service's answers to the lists a signed-in page loads. */
export function socialRoutes(snapshot: FriendsSnapshot = snapshotOf()): Record<string, ServiceAnswer> {
  return {
    'GET /api/team/notifications': reply(NOTIFICATIONS),
    'GET /api/me/notification-prefs': reply({ ...SENT_PREFS, prefs: {} }),
    'GET /api/me/subscriptions': reply({ subs: [], defaultAt: null }),
    'GET /api/friends': reply(snapshot),
  }
}

export interface SocialPageOptions {
  /** Inside the shell (the default) or in a plain browser. */
  shell?: boolean
  commands?: Record<string, FakeAnswer>
  answers?: Record<string, ServiceAnswer>
  snapshot?: FriendsSnapshot
  /** Whether the page is in view; the gate shows no pop-up over a shown main window. */
  visible?: boolean
}

/** Loads fresh modules with a fresh social store for the signed-in test user. */
export async function loadSocialPage({ shell = true, commands = {}, answers = {}, snapshot, visible = false }: SocialPageOptions = {}) {
  vi.resetModules()
  ;(window as unknown as TestWindow).happyDOM.setURL('http://127.0.0.1:5173/friends')
  Object.defineProperty(document, 'visibilityState', { value: visible ? 'visible' : 'hidden', configurable: true })
  FakeEventSource.made = []
  const pageApi = shell ? fakePageApi({ commands }) : undefined
  if (pageApi) Reflect.set(window, PAGE_API_GLOBAL, pageApi.api)
  else Reflect.deleteProperty(window, PAGE_API_GLOBAL)
  const service = fakeService({ ...socialRoutes(snapshot), ...answers })
  vi.stubGlobal('EventSource', FakeEventSource)
  vi.stubGlobal('fetch', service.fetch)
  const { createPinia, setActivePinia } = await import('pinia')
  setActivePinia(createPinia())
  const { useAuthStore } = await import('../account/auth')
  const auth = useAuthStore()
  await (await import('../shell/notify/notify_settings')).useNotifySettings().load()
  const toasts = (await import('../shell/kit/toast')).useToastState()
  const { useSocialStore } = await import('./social_store')
  const invoked = (command: string) =>
    (pageApi?.calls ?? []).filter((call) => call.member === 'core.invoke' && call.args[0] === command).map((call) => call.args[1])
  // What the page sent to the chat window alone; a broadcast would reach every window.
  const emitted = (name: string) =>
    (pageApi?.calls ?? [])
      .filter((call) => call.member === 'event.emitTo' && call.args[0] === 'chat' && call.args[1] === name)
      .map((call) => call.args[2])
  const broadcast = (name: string) =>
    (pageApi?.calls ?? []).filter((call) => call.member === 'event.emit' && call.args[0] === name).map((call) => call.args[1])
  return {
    auth,
    store: useSocialStore(),
    service,
    toasts,
    pageApi,
    invoked,
    emitted,
    broadcast,
    notifications: () => invoked('notif_push') as { title: string; body: string; kind: string; link: string }[],
    badges: () => (invoked('set_tray_badge') as { count: number }[]).map((args) => args.count),
    userStream: () => FakeEventSource.to('/api/me/events'),
    signIn: (user = ME) => (auth.user = { ...user }),
  }
}

/** Lets pending promise steps run. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 10; i++) await Promise.resolve()
  await new Promise((resolve) => setTimeout(resolve, 0))
}
