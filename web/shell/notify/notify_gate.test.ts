import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { fakePageApi } from '../bridge/fake_page_api'
import { PAGE_API_GLOBAL } from '../bridge/page_api'
import { DING, recordingAudio } from './recording_audio'
// Loaded once before any case, so that no case's time goes on its first transform;
// each case then loads its own fresh copy.
import './notify_gate'

let notes: number[] = []

function windowShown(visible: boolean) {
  Object.defineProperty(document, 'visibilityState', { value: visible ? 'visible' : 'hidden', configurable: true })
}

// The gate's memory is the page's: each case loads a fresh page, inside the shell unless
// told otherwise, with the given settings stored.
async function loadGate({ stored = {}, inShell = true }: { stored?: Record<string, unknown>; inShell?: boolean } = {}) {
  vi.resetModules()
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(`wf-app:${key}`, JSON.stringify(value))
  const fake = fakePageApi()
  if (inShell) Reflect.set(window, PAGE_API_GLOBAL, fake.api)
  setActivePinia(createPinia())
  const gate = await import('./notify_gate')
  const tones = await import('./tones')
  const { useAuthStore } = await import('../../account/auth')
  await (await import('./notify_settings')).useNotifySettings().load()
  const cards = () =>
    fake.calls.filter((call) => call.member === 'core.invoke' && call.args[0] === 'notif_push').map((call) => call.args[1])
  return { ...gate, ...tones, auth: useAuthStore(), cards }
}

beforeEach(() => {
  notes = []
  vi.stubGlobal('AudioContext', recordingAudio(notes))
  vi.spyOn(console, 'debug').mockImplementation(() => undefined)
  vi.useFakeTimers()
  windowShown(false)
})

afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
  localStorage.clear()
})

describe('notification gate', () => {
  it.each([
    { gap: 9_000, cards: 1 },
    { gap: 9_999, cards: 1 },
    { gap: 10_000, cards: 2 },
    { gap: 11_000, cards: 2 },
  ])('the same key $gap ms apart: $cards card(s)', async ({ gap, cards }) => {
    const page = await loadGate()
    page.notifyDesktop('好友上线', 'Tom', 'fo:7', 'friend_online')
    vi.advanceTimersByTime(gap)
    page.notifyDesktop('好友上线', 'Tom', 'fo:7', 'friend_online')
    expect(page.cards()).toHaveLength(cards)
  })

  it('sends the card as title, body, kind and link', async () => {
    const page = await loadGate()
    page.notifyDesktop('新私信', 'hi', 'fm:1', 'friend_msg', false, '/friends?fid=1')
    expect(page.cards()).toEqual([{ title: '新私信', body: 'hi', kind: 'friend_msg', link: '/friends?fid=1' }])
  })

  it('three keys 500 ms apart: three cards and one tone', async () => {
    const page = await loadGate()
    for (const key of ['a', 'b', 'c']) {
      page.notifyDesktop(key, '', key, 'room')
      vi.advanceTimersByTime(500)
    }
    expect(page.cards()).toHaveLength(3)
    expect(notes).toEqual(DING)
  })

  it.each([
    { case: 'mode "hidden", window shown', stored: {}, shown: true, cards: 0 },
    { case: 'mode "hidden", window in the tray', stored: {}, shown: false, cards: 1 },
    { case: 'mode "always", window shown', stored: { notify_mode: 'always' }, shown: true, cards: 1 },
    { case: 'mode "off"', stored: { notify_mode: 'off' }, shown: false, cards: 0 },
    { case: 'do-not-disturb while in game', stored: { dnd_ingame: true, notify_mode: 'always' }, shown: false, cards: 0 },
  ])('$case: $cards card(s)', async ({ stored, shown, cards }) => {
    const page = await loadGate({ stored })
    page.auth.inGame = true
    windowShown(shown)
    page.notifyDesktop('x', '', 'k', 'room')
    expect(page.cards()).toHaveLength(cards)
    expect(notes).toEqual(cards ? DING : [])
  })

  it.each([
    { case: 'kind switched off', kind: 'trade', prefOn: () => false, cards: 0 },
    { case: 'no kind: preferences not asked', kind: '', prefOn: () => false, cards: 1 },
    {
      case: 'preferences failing count as on',
      kind: 'trade',
      prefOn: (): boolean => {
        throw new Error('no store')
      },
      cards: 1,
    },
  ])('$case', async ({ kind, prefOn, cards }) => {
    const page = await loadGate()
    page.followNotifyPreferences(prefOn)
    page.notifyDesktop('x', '', 'k', kind)
    expect(page.cards()).toHaveLength(cards)
  })

  it('a test notification passes a block but not the repeat window', async () => {
    const page = await loadGate({ stored: { notify_mode: 'off' } })
    page.notifyDesktop('测试', '', 'test', '', true)
    vi.advanceTimersByTime(5_000)
    page.notifyDesktop('测试', '', 'test', '', true)
    expect(page.cards()).toHaveLength(1)
  })

  it('outside the shell: nothing at all, not even a tone', async () => {
    const page = await loadGate({ inShell: false, stored: { notify_mode: 'always' } })
    page.notifyDesktop('x', '', 'k', 'room')
    expect(page.cards()).toEqual([])
    expect(notes).toEqual([])
  })
})
