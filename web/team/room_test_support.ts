// A page for the room tests: inside the shell (so notifications and the tray are recorded),
// served over http (so requests and streams go through fetch and EventSource), with the fake
// service answering from a table and event sources the test drives.
import { flushPromises, mount } from '@vue/test-utils'
import type { Window as TestWindow } from 'happy-dom'
import { afterEach, beforeEach, expect, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import { fakePageApi, type FakeAnswer } from '../shell/bridge/fake_page_api'
import { FakeEventSource, fakeService, reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import { PAGE_API_GLOBAL } from '../shell/bridge/page_api'
import ALIASES from '../../tests/wire/aliases.json'
import AUTH_ME from '../../tests/wire/auth_me.json'
import CATALOG from '../../tests/wire/market_catalog.json'
import RELICS from '../../tests/wire/relics.json'
import WARFRAMES from '../../tests/wire/team_warframes.json'
import HEARTBEAT from '../../tests/wire/team_heartbeat.json'
import ROOM_STATE from '../../tests/wire/team_room_state.json'
import type { Room, RoomMember, RoomState } from './room_types'

const ROOM_PATH = '/api/team/rooms/ABC123'

// The signed-in user, the room and its members as the service sends them, with the room code
// and names the tests use; a member's last sign of life is the test's to give.
export const ME = { ...AUTH_ME.user }

const SENT_MEMBER = ROOM_STATE.members[0] as RoomMember

export function member(userId: string, fields: Partial<RoomMember> = {}): RoomMember {
  return { ...SENT_MEMBER, userId, name: `u${userId}`, slot: Number(userId) - 1, manualStatus: 'online', lastSeenAt: null, ...fields }
}

export function roomOf(fields: Partial<Room> = {}): Room {
  return { ...(ROOM_STATE.room as Room), code: 'ABC123', ...fields }
}

export function stateOf(room: Partial<Room> = {}, members: RoomMember[] = [member('1')], extra: Partial<RoomState> = {}): RoomState {
  return { room: roomOf(room), members, ...extra }
}

function pageShown(visible: boolean) {
  Object.defineProperty(document, 'visibilityState', { value: visible ? 'visible' : 'hidden', configurable: true })
}

/** Loads a fresh page with a fresh room store; `answers` maps "METHOD /path" to an answer,
 * `commands` a shell command to its answer. */
export async function loadRoomPage(answers: Record<string, ServiceAnswer> = {}, commands: Record<string, FakeAnswer> = {}) {
  vi.resetModules()
  ;(window as unknown as TestWindow).happyDOM.setURL('http://127.0.0.1:5173/team/ABC123')
  pageShown(false)
  sessionStorage.clear()
  FakeEventSource.made = []
  const shell = fakePageApi({ commands })
  Reflect.set(window, PAGE_API_GLOBAL, shell.api)
  const service = fakeService({ [`POST ${ROOM_PATH}/heartbeat`]: reply(HEARTBEAT), ...answers })
  vi.stubGlobal('EventSource', FakeEventSource)
  vi.stubGlobal('fetch', service.fetch)
  const { createPinia, setActivePinia } = await import('pinia')
  setActivePinia(createPinia())
  const { useAuthStore } = await import('../account/auth')
  useAuthStore().user = { ...ME }
  const { useRoomStore } = await import('./room_store')
  await (await import('../shell/notify/notify_settings')).useNotifySettings().load()
  const toasts = (await import('../shell/kit/toast')).useToastState()
  const store = useRoomStore()
  const invoked = (command: string) =>
    shell.calls.filter((call) => call.member === 'core.invoke' && call.args[0] === command).map((call) => call.args[1])
  return {
    store,
    service,
    toasts,
    notifications: () => invoked('notif_push') as { title: string; body: string; link: string }[],
    trayRooms: () => invoked('set_tray_room') as { label: string; code: string }[],
    requests: service.callsTo,
    stream: () => FakeEventSource.made[FakeEventSource.made.length - 1],
  }
}

/** Lets pending promise steps run; fake timers do not advance on their own. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 10; i++) await Promise.resolve()
  await vi.advanceTimersByTimeAsync(0)
}

/** The room page mounted at `path` on its route, with the page data it loads answered. */
export async function openRoomPage(
  path: string,
  answers: Record<string, ServiceAnswer>,
  { settled = true, commands = {} as Record<string, FakeAnswer> } = {},
) {
  const page = await loadRoomPage(
    {
      'GET /api/relics': reply(RELICS),
      'GET /api/aliases': reply(ALIASES),
      'GET /api/market/catalog': reply(CATALOG),
      'GET /api/team/warframes': reply(WARFRAMES),
      ...answers,
    },
    commands,
  )
  const { default: TeamRoom } = await import('./TeamRoom.vue')
  const router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/team', name: 'team', component: { template: '<p>lobby</p>' } },
      { path: '/team/:code', name: 'team-room', component: TeamRoom },
    ],
  })
  await router.push(path)
  const view = mount(
    { template: '<router-view />' },
    { global: { plugins: [router], stubs: { PageShell: { template: '<div><slot /></div>' } } }, attachTo: document.body },
  )
  await flushPromises()
  if (settled) await vi.waitFor(() => expect(document.querySelector('[aria-label=正在进入房间]')).toBeNull())
  return { ...page, router, view }
}

/** Every case of the file on a fake clock from a fixed noon with the page's debug log quiet,
 * and the page, its stubs and its shell bridge gone after it. */
export function useRoomPageCases(): void {
  beforeEach(() => {
    vi.useFakeTimers({
      now: new Date('2026-12-17T12:00:00Z'),
      toFake: ['setTimeout', 'setInterval', 'clearTimeout', 'clearInterval', 'Date'],
    })
    vi.spyOn(console, 'debug').mockImplementation(() => undefined)
  })

  afterEach(() => {
    document.body.innerHTML = ''
    vi.useRealTimers()
    vi.unstubAllGlobals()
    vi.restoreAllMocks()
    Reflect.deleteProperty(window, PAGE_API_GLOBAL)
  })
}
