import { createPinia, setActivePinia } from 'pinia'
import { describe, expect, it, vi } from 'vitest'
import { soundCategoryOf, validNotifyMode, validTone, validToneMap } from './notify_settings'

describe('notify settings read through their validators', () => {
  it.each([
    { stored: 'boom', tone: 'ding' },
    { stored: 'chirp', tone: 'chirp' },
    { stored: 7, tone: 'ding' },
  ])('tone $stored -> $tone', ({ stored, tone }) => expect(validTone(stored)).toBe(tone))

  it.each([
    { stored: { trade: 'mute', room: 'zzz' }, map: { trade: 'mute' } },
    { stored: { world: 'pulse', announce: 3 }, map: { world: 'pulse' } },
    { stored: ['mute'], map: {} },
    { stored: 'mute', map: {} },
    { stored: null, map: {} },
  ])('tone map $stored', ({ stored, map }) => expect(validToneMap(stored)).toEqual(map))

  it.each([
    { mode: undefined, legacy: true, loads: 'always' },
    { mode: undefined, legacy: undefined, loads: 'hidden' },
    { mode: 'off', legacy: true, loads: 'off' },
    { mode: 'loud', legacy: false, loads: 'hidden' },
  ])('mode $mode with the earlier flag $legacy -> $loads', ({ mode, legacy, loads }) => expect(validNotifyMode(mode, legacy)).toBe(loads))

  it.each([
    { kind: 'friend_invite', category: 'friend_req' },
    { kind: 'appeal_result', category: 'moderation' },
    { kind: 'unknown', category: undefined },
    { kind: '', category: undefined },
  ])('kind $kind sounds as $category', ({ kind, category }) => expect(soundCategoryOf(kind)).toBe(category))
})

describe('loading and storing', () => {
  it('loads once from the stored values and stores a category tone as a whole map', async () => {
    vi.resetModules()
    localStorage.setItem('wf-app:sound_on', 'false')
    localStorage.setItem('wf-app:notify_foreground', 'true')
    localStorage.setItem('wf-app:sound_tones', 'not json')
    setActivePinia(createPinia())
    const settings = (await import('./notify_settings')).useNotifySettings()
    await Promise.all([settings.load(), settings.load()])
    expect(settings).toMatchObject({ loaded: true, soundOn: false, notifyMode: 'always', toneMap: {} })
    await settings.setCategoryTone('room', 'drop')
    await settings.setCategoryTone('trade', 'mute')
    await settings.setCategoryTone('room', '')
    expect(JSON.parse(localStorage.getItem('wf-app:sound_tones') ?? '')).toEqual({ trade: 'mute' })
    localStorage.clear()
  })
})
