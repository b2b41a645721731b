// The start-up splash: whether it shows, its sound switch, and the sound itself, synthesised.

export const SPLASH_ENABLED_KEY = 'wf-splash-enabled'
export const SPLASH_SOUND_KEY = 'wf_splash_sound'
export const SPARK_ANGLES = [15, 60, 110, 155, 200, 245, 295, 335]
export const SOUND_AT_MS = 620
export const LEAVE_AT_MS = 1600
export const FADE_MS = 260

export function splashWanted(inShell: boolean, enabled: string | null, reducedMotion: boolean): boolean {
  return inShell && enabled !== '0' && !reducedMotion
}

function stored(key: string): string | null {
  try {
    return localStorage.getItem(key)
  } catch {
    return null
  }
}

export function splashEnabledValue(): string | null {
  return stored(SPLASH_ENABLED_KEY)
}

export function splashSoundOn(): boolean {
  return stored(SPLASH_SOUND_KEY) === '1'
}

export function setSplashSound(on: boolean): void {
  try {
    localStorage.setItem(SPLASH_SOUND_KEY, on ? '1' : '0')
  } catch {
    // Holds for this splash only.
  }
}

/** A falling burst of filtered noise over a falling low sine, at the context's current time. */
export function playSplashSound(ctx: AudioContext): void {
  const t = ctx.currentTime
  const noise = ctx.createBuffer(1, Math.floor(ctx.sampleRate * 0.5), ctx.sampleRate)
  const samples = noise.getChannelData(0)
  for (let i = 0; i < samples.length; i++) samples[i] = (Math.random() * 2 - 1) * (1 - i / samples.length)
  const burst = ctx.createBufferSource()
  burst.buffer = noise
  const band = ctx.createBiquadFilter()
  band.type = 'bandpass'
  band.Q.value = 1.1
  band.frequency.setValueAtTime(2600, t)
  band.frequency.exponentialRampToValueAtTime(320, t + 0.42)
  const burstGain = ctx.createGain()
  burstGain.gain.setValueAtTime(0.28, t)
  burstGain.gain.exponentialRampToValueAtTime(0.001, t + 0.48)
  burst.connect(band).connect(burstGain).connect(ctx.destination)
  burst.start(t)

  const thump = ctx.createOscillator()
  thump.type = 'sine'
  thump.frequency.setValueAtTime(210, t)
  thump.frequency.exponentialRampToValueAtTime(66, t + 0.3)
  const thumpGain = ctx.createGain()
  thumpGain.gain.setValueAtTime(0.32, t)
  thumpGain.gain.exponentialRampToValueAtTime(0.001, t + 0.34)
  thump.connect(thumpGain).connect(ctx.destination)
  thump.start(t)
  thump.stop(t + 0.38)
}
