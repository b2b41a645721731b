import type { Window as TestWindow } from 'happy-dom'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import { fakePageApi, type FakePageApiOptions } from '../bridge/fake_page_api'
import { ME, stateOf } from '../../team/room_test_support'
import HEARTBEAT from '../../../tests/wire/team_heartbeat.json'
import { FakeEventSource, fakeService, reply } from '../bridge/fake_service'
import { PAGE_API_GLOBAL } from '../bridge/page_api'
import { DING, recordingAudio } from '../notify/recording_audio'
// Loaded once before any case, so that no case's time goes on its first transform;
// each case then loads its own fresh copy.
import './main_listeners'
import './routes'
import '../../team/TeamRoom.vue'
import '../../trade/TradePage.vue'

// The bridge reads the page API object once, when it loads: each case loads fresh modules
// over a fresh stand-in, with the real route table under a memory history.
async function mainPage(options: FakePageApiOptions = {}) {
  vi.resetModules()
  const fake = fakePageApi(options)
  Reflect.set(window, PAGE_API_GLOBAL, fake.api)
  setActivePinia(createPinia())
  const { routes } = await import('./routes')
  const router = createRouter({ history: createMemoryHistory(), routes })
  await router.push('/trade')
  const listeners = await import('./main_listeners')
  const { useAuthStore } = await import('../../account/auth')
  const { useSocialStore } = await import('../../social/social_store')
  return { fake, router, listeners, auth: useAuthStore(), social: useSocialStore() }
}

const settled = () => new Promise((resolve) => setTimeout(resolve, 0))

afterEach(() => {
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
})

describe('main page listeners', () => {
  it.each([
    ['app://notif-nav', '/trade?item=foo_bar', '/trade?item=foo_bar'],
    ['app://notif-nav', '//evil.example/x', '/trade'],
    ['app://notif-nav', '/a b', '/trade'],
    ['app://notif-nav', 'friends', '/trade'],
    ['app://tray-room', 'ab-c12x', '/team/ABC12X'],
    ['app://tray-room', '--', '/trade'],
  ])('shell event %s %j leads to %s', async (name, payload, path) => {
    const { fake, router, listeners } = await mainPage()
    await listeners.installMainListeners(router)
    fake.deliver(name, payload)
    await settled()
    await vi.waitFor(() => expect(router.currentRoute.value.fullPath).toBe(path))
  })

  it('takes the tray items as DOM events too', async () => {
    const { router, listeners, social } = await mainPage()
    await listeners.installMainListeners(router)
    window.dispatchEvent(new CustomEvent('app://tray-room', { detail: 'xy9876' }))
    window.dispatchEvent(new CustomEvent('app://open-notifications'))
    await vi.waitFor(() => expect(router.currentRoute.value.fullPath).toBe('/team/XY9876'))
    expect(social.bellOpen).toBe(true)
  })

  it('follows the game focus and tells the service', async () => {
    const service = fakeService({ 'POST /api/me/state': reply({ ok: true }) })
    vi.stubGlobal('fetch', service.fetch)
    const { fake, router, listeners, auth } = await mainPage({ absent: ['http'] })
    await listeners.installMainListeners(router)
    fake.deliver('ingame-changed', true)
    await settled()
    expect(auth.inGame).toBe(true)
    fake.deliver('ingame-changed', false)
    await settled()
    expect(auth.inGame).toBe(false)
    expect(service.callsTo('POST', '/api/me/state').map((call) => call.body)).toEqual([{ ingame: true }, { ingame: false }])
  })

  it('keeps toasts and pop-up cards silent while the game has the focus, with do-not-disturb on', async () => {
    const notes: number[] = []
    vi.stubGlobal('AudioContext', recordingAudio(notes))
    vi.spyOn(console, 'debug').mockImplementation(() => undefined)
    vi.stubGlobal('fetch', fakeService({ 'POST /api/me/state': reply({ ok: true }) }).fetch)
    localStorage.setItem('wf-app:dnd_ingame', 'true')
    localStorage.setItem('wf-app:notify_mode', '"always"')
    const { fake, router, listeners } = await mainPage()
    const { notifyDesktop } = await import('../notify/notify_gate')
    const { showToast } = await import('../kit/toast')
    const { useNotifySettings } = await import('../notify/notify_settings')
    await useNotifySettings().load()
    await listeners.installMainListeners(router)
    const cards = () => fake.calls.filter((call) => call.member === 'core.invoke' && call.args[0] === 'notif_push')
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true })

    fake.deliver('ingame-changed', true)
    await settled()
    notifyDesktop('回合开始', '', 'round', 'room')
    showToast('已复制')
    expect([cards().length, notes.length]).toEqual([0, 0])

    fake.deliver('ingame-changed', false)
    await settled()
    notifyDesktop('回合结束', '', 'round-end', 'room')
    expect(cards()).toHaveLength(1)
    expect(notes).toEqual(DING)
    localStorage.clear()
  })

  it('tells a held room of the game focus at once', async () => {
    const service = fakeService({ 'POST /api/team/rooms/ABC123/heartbeat': reply(HEARTBEAT) })
    vi.stubGlobal('EventSource', FakeEventSource)
    vi.stubGlobal('fetch', service.fetch)
    ;(window as unknown as TestWindow).happyDOM.setURL('http://127.0.0.1:5173/team/ABC123')
    const { fake, router, listeners, auth } = await mainPage()
    auth.user = { ...ME }
    const { useRoomStore } = await import('../../team/room_store')
    useRoomStore().enter(stateOf())
    await listeners.installMainListeners(router)
    fake.deliver('ingame-changed', true)
    await settled()
    // The beat of entering, then the one the focus change sends.
    const beats = service.callsTo('POST', '/api/team/rooms/ABC123/heartbeat')
    expect(beats.map((call) => new URLSearchParams(call.query).get('ingame'))).toEqual(['0', '1'])
  })

  it.each([
    [['corvel://team/ab-c12x9'], '/team/ABC12X'],
    [['corvel://room/ABC123'], '/trade'],
    [null, '/trade'],
  ])('deep links %j at start lead to %s', async (urls, path) => {
    const { router, listeners } = await mainPage({ members: { 'deepLink.getCurrent': { value: urls } } })
    await listeners.handleDeepLinks(router)
    await settled()
    await vi.waitFor(() => expect(router.currentRoute.value.fullPath).toBe(path))
  })
})
