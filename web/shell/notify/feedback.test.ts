import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { DING, recordingAudio, TICK } from './recording_audio'
// Loaded once before any case, so that no case's time goes on its first transform;
// each case then loads its own fresh copy.
import '../kit/toast'

// Each started note's frequency, in order: the tones the page made.
let notes: number[] = []

// Tone gate, settings record and toast are per page: each case loads fresh copies.
async function loadPage(stored: Record<string, unknown> = {}) {
  vi.resetModules()
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(`wf-app:${key}`, JSON.stringify(value))
  setActivePinia(createPinia())
  const tones = await import('./tones')
  const toast = await import('../kit/toast')
  await (await import('./notify_settings')).useNotifySettings().load()
  const { useAuthStore } = await import('../../account/auth')
  return { ...tones, ...toast, auth: useAuthStore() }
}

beforeEach(() => {
  notes = []
  vi.stubGlobal('AudioContext', recordingAudio(notes))
  vi.useFakeTimers()
})

afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
  localStorage.clear()
})

describe('toasts', () => {
  it('two toasts 300 ms apart: one tone, the second text for its full time', async () => {
    const page = await loadPage()
    page.showToast('已复制')
    vi.advanceTimersByTime(300)
    page.showToast('已保存', 'success')
    expect(notes).toEqual(DING)
    expect(page.useToastState()).toEqual({ text: '已保存', kind: 'success', visible: true })
    vi.advanceTimersByTime(2599)
    expect(page.useToastState().visible).toBe(true)
    vi.advanceTimersByTime(1)
    expect(page.useToastState().visible).toBe(false)
  })

  it('a toast 700 ms after the last tone sounds again, with the chosen tone', async () => {
    const page = await loadPage({ sound_tone: 'tick' })
    page.showToast('a')
    vi.advanceTimersByTime(700)
    page.showToast('b')
    expect(notes).toEqual([...TICK, ...TICK])
  })
})

describe('tones of notification kinds', () => {
  it.each([
    { case: 'muted category', stored: { sound_tones: { trade: 'mute' } }, kind: 'trade', heard: [] },
    { case: 'category without an entry', stored: {}, kind: 'trade', heard: DING },
    { case: 'category with its own tone', stored: { sound_tones: { friend_req: 'tick' } }, kind: 'room_knock', heard: TICK },
    { case: 'no kind', stored: { sound_tones: { trade: 'mute' } }, kind: '', heard: DING },
    { case: 'sound off', stored: { sound_on: false }, kind: 'trade', heard: [] },
  ])('$case', async ({ stored, kind, heard }) => {
    const page = await loadPage(stored)
    page.playCategoryTone(kind)
    expect(notes).toEqual(heard)
  })

  it('do-not-disturb in game silences toasts and notifications; the preview still plays', async () => {
    const page = await loadPage({ dnd_ingame: true })
    page.auth.inGame = true
    page.showToast('x')
    page.playCategoryTone('friend_msg')
    expect(notes).toEqual([])
    page.previewTone('tick')
    expect(notes).toEqual(TICK)
    page.auth.inGame = false
    page.playCategoryTone('friend_msg')
    expect(notes).toEqual([...TICK, ...DING])
  })

  it('a page without stores makes no tone and never counts as in game', async () => {
    const page = await loadPage({ dnd_ingame: true })
    setActivePinia(undefined)
    page.showToast('x')
    page.playCategoryTone('friend_msg')
    expect(notes).toEqual([])
    expect(page.isDndActive()).toBe(false)
  })
})
