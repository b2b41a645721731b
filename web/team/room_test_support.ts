// A page for the room tests: inside the shell (so notifications and the tray are recorded),
// served over http (so requests and streams go through fetch and EventSource), with a
// service that answers from a table and event sources the test drives.
import type { Window as TestWindow } from 'happy-dom'
import { vi } from 'vitest'
import { fakePageApi } from '../shell/fake_page_api'
import { PAGE_API_GLOBAL } from '../shell/page_api'
import type { Room, RoomMember, RoomState } from './room_types'

export interface SentRequest {
  method: string
  path: string
  body: unknown
}

type Answer = { status: number; body?: unknown } | 'hold'

export class FakeEventSource {
  static made: FakeEventSource[] = []
  readyState = 0
  onerror: ((event: Event) => void) | null = null
  onmessage = null
  onopen = null
  private listeners = new Map<string, ((event: MessageEvent) => void)[]>()

  constructor(readonly url: string) {
    FakeEventSource.made.push(this)
  }

  addEventListener(name: string, listener: (event: MessageEvent) => void): void {
    this.listeners.set(name, [...(this.listeners.get(name) ?? []), listener])
  }

  removeEventListener(): void {}

  close(): void {
    this.readyState = 2
  }

  /** A frame as the service sends it; a closed source delivers nothing. */
  frame(name: string, data: unknown): void {
    if (this.readyState === 2) return
    const text = typeof data === 'string' ? data : JSON.stringify(data)
    for (const listener of this.listeners.get(name) ?? []) listener(new MessageEvent(name, { data: text }))
  }

  fail(forGood = false): void {
    if (forGood) this.readyState = 2
    this.onerror?.(new Event('error'))
  }
}

export const ME = { id: '1', uid: 1, username: 'alice', name: 'alice', email: '', emailVerified: true, role: 'user', permissions: [], manualStatus: 'online' }

export function member(userId: string, fields: Partial<RoomMember> = {}): RoomMember {
  return { userId, name: `u${userId}`, slot: Number(userId) - 1, relic: '', refinement: '', dropName: '', role: '', ...fields }
}

export function roomOf(fields: Partial<Room> = {}): Room {
  return { id: 7, code: 'ABC123', name: '光辉车', kind: 'starchart', era: '古纪', hostUserId: '1', maxMembers: 4, roundState: 'idle', roundNumber: 0, ...fields }
}

export function stateOf(room: Partial<Room> = {}, members: RoomMember[] = [member('1')], extra: Partial<RoomState> = {}): RoomState {
  return { room: roomOf(room), members, ...extra }
}

function pageShown(visible: boolean) {
  Object.defineProperty(document, 'visibilityState', { value: visible ? 'visible' : 'hidden', configurable: true })
}

/** Loads a fresh page with a fresh room store; `answers` maps "METHOD /path" to an answer. */
export async function loadRoomPage(answers: Record<string, Answer> = {}) {
  vi.resetModules()
  ;(window as unknown as TestWindow).happyDOM.setURL('http://127.0.0.1:5173/team/ABC123')
  pageShown(false)
  sessionStorage.clear()
  FakeEventSource.made = []
  const shell = fakePageApi()
  Reflect.set(window, PAGE_API_GLOBAL, shell.api)
  const sent: SentRequest[] = []
  const table: Record<string, Answer> = { ...answers }
  vi.stubGlobal('EventSource', FakeEventSource)
  vi.stubGlobal('fetch', async (input: string, init: RequestInit = {}) => {
    const method = (init.method ?? 'GET').toUpperCase()
    const path = String(input)
    sent.push({ method, path, body: init.body === undefined ? undefined : JSON.parse(String(init.body)) })
    const answer = table[`${method} ${path.split('?')[0]}`] ?? table[`${method} ${path}`] ?? { status: 200, body: {} }
    if (answer === 'hold') return new Promise<Response>(() => undefined)
    return new Response(JSON.stringify(answer.body ?? {}), { status: answer.status, headers: { 'content-type': 'application/json' } })
  })
  const { createPinia, setActivePinia } = await import('pinia')
  setActivePinia(createPinia())
  const { useAuthStore } = await import('../account/auth')
  useAuthStore().user = { ...ME }
  const { useRoomStore } = await import('./room_store')
  await (await import('../shell/notify_settings')).loadNotifySettings()
  const toasts = (await import('../shell/toast')).useToastState()
  const store = useRoomStore()
  const invoked = (command: string) =>
    shell.calls.filter((call) => call.member === 'core.invoke' && call.args[0] === command).map((call) => call.args[1])
  return {
    store,
    sent,
    table,
    toasts,
    notifications: () => invoked('notif_push') as { title: string; body: string; link: string }[],
    trayRooms: () => invoked('set_tray_room') as { label: string; code: string }[],
    requests: (method: string, path: string) => sent.filter((r) => r.method === method && r.path.split('?')[0] === path),
    stream: () => FakeEventSource.made[FakeEventSource.made.length - 1],
  }
}

/** Lets pending promise steps run; fake timers do not advance on their own. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 10; i++) await Promise.resolve()
  await vi.advanceTimersByTimeAsync(0)
}
