import { afterEach, describe, expect, it, vi } from 'vitest'
import { fakePageApi, type FakeAnswer } from './bridge/fake_page_api'
import { PAGE_API_GLOBAL, type SettingsStore } from './bridge/page_api'
// Loaded once before any case, so that no case's time goes on its first transform;
// each case then loads its own fresh copy.
import './settings'

// A store file as the shell keeps it: a map that can be told to fail.
function storeFile(entries: Record<string, unknown>, failing = false) {
  const saved: Record<string, unknown>[] = []
  const fail = () => Promise.reject('store file unreadable')
  const file = {
    get: (key: string) => (failing ? fail() : Promise.resolve(entries[key])),
    set: (key: string, value: unknown) => (failing ? fail() : Promise.resolve((entries[key] = value) && null)),
    save: () => (saved.push({ ...entries }), Promise.resolve(null)),
  } as unknown as SettingsStore
  return { file, saved }
}

async function loadSettings(load?: FakeAnswer) {
  vi.resetModules()
  if (load) Reflect.set(window, PAGE_API_GLOBAL, fakePageApi({ members: { 'store.load': load } }).api)
  return import('./settings')
}

afterEach(() => {
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
  localStorage.clear()
})

describe('settings', () => {
  it('inside the shell: reads and writes the store file, saving every write', async () => {
    const { file, saved } = storeFile({ notify_mode: 'off', server_url: null })
    const settings = await loadSettings({ value: file })
    expect(await settings.settingsGet('notify_mode', 'hidden')).toBe('off')
    expect(await settings.settingsGet('server_url', 'x')).toBeNull()
    expect(await settings.settingsGet('dnd_ingame', false)).toBe(false)
    await settings.settingsSet('dnd_ingame', true)
    expect(saved).toEqual([{ notify_mode: 'off', server_url: null, dnd_ingame: true }])
    expect(localStorage.length).toBe(0)
  })

  it('a failing store file reads as the defaults and drops writes quietly', async () => {
    const settings = await loadSettings({ value: storeFile({}, true).file })
    await expect(settings.settingsSet('sound_on', false)).resolves.toBeUndefined()
    expect(await settings.settingsGet('sound_on', true)).toBe(true)
  })

  it.each([
    { case: 'outside the shell', load: undefined },
    { case: 'store that does not load', load: { reject: 'no such plug-in' } },
  ])('$case: browser storage under "wf-app:", JSON-encoded', async ({ load }) => {
    const settings = await loadSettings(load)
    await settings.settingsSet('sound_tones', { trade: 'mute' })
    expect(localStorage.getItem('wf-app:sound_tones')).toBe('{"trade":"mute"}')
    expect(await settings.settingsGet('sound_tones', {})).toEqual({ trade: 'mute' })
    localStorage.setItem('wf-app:notify_mode', '{broken')
    expect(await settings.settingsGet('notify_mode', 'hidden')).toBe('hidden')
  })
})
