// The synthesised notification tones and the one gate every tone of a page passes: sound
// on, not in game with do-not-disturb, and at most one tone per 700 ms.
import { getActivePinia } from 'pinia'
import { useAuthStore } from '../../account/auth'
import { NOTIFY_TONES, soundCategoryOf, useNotifySettings } from './notify_settings'

const TONE_GAP_MS = 700
const MASTER_GAIN = 0.12
const ATTACK_S = 0.012
const RELEASE_FLOOR = 0.001
const STOP_AFTER_S = 0.03

let audio: AudioContext | undefined
let lastToneAt = -Infinity
/** The page's settings, or none on a page without stores (the snip overlay), which stays silent. */
export function pageNotifySettings() {
  return getActivePinia() ? useNotifySettings() : undefined
}

/** Do-not-disturb holds while the session store knows the game has the focus. */
export function isDndActive(): boolean {
  return getActivePinia() !== undefined && useNotifySettings().dndIngame && useAuthStore().inGame
}

function synthesise(toneKey: string): void {
  try {
    audio ??= new AudioContext()
    const context = audio
    const master = context.createGain()
    master.gain.value = MASTER_GAIN
    master.connect(context.destination)
    const notes = (NOTIFY_TONES.find((tone) => tone.key === toneKey) ?? NOTIFY_TONES[0]).notes
    const now = context.currentTime
    for (const [frequency, start, length] of notes) {
      const oscillator = context.createOscillator()
      const gain = context.createGain()
      oscillator.type = 'sine'
      oscillator.frequency.value = frequency
      gain.gain.setValueAtTime(0, now + start)
      gain.gain.linearRampToValueAtTime(1, now + start + ATTACK_S)
      gain.gain.exponentialRampToValueAtTime(RELEASE_FLOOR, now + start + length)
      oscillator.connect(gain).connect(master)
      oscillator.start(now + start)
      oscillator.stop(now + start + length + STOP_AFTER_S)
    }
  } catch {
    // No audio device, or the engine refused: notifications stay silent.
  }
}

/** Plays the tone unless the gate holds it back; undefined is no tone. */
export function playThroughGate(toneKey: string | undefined): void {
  if (toneKey === undefined || !pageNotifySettings()?.soundOn || isDndActive()) return
  const now = Date.now()
  if (now - lastToneAt < TONE_GAP_MS) return
  lastToneAt = now
  synthesise(toneKey)
}

export function toneOfKind(kind: string): string | undefined {
  const settings = pageNotifySettings()
  if (!settings) return undefined
  const { toneMap, tone } = settings
  const category = soundCategoryOf(kind)
  const chosen = category === undefined ? undefined : toneMap[category]
  return chosen === 'mute' ? undefined : (chosen ?? tone)
}

export function playCategoryTone(kind: string): void {
  playThroughGate(toneOfKind(kind))
}

/** The settings card's listen button: no gate, no check of the sound switch. */
export function previewTone(tone?: string): void {
  synthesise(tone ?? useNotifySettings().tone)
}
