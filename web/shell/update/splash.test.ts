import { enableAutoUnmount, mount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { splashWanted } from './splash'
import SplashScreen from './SplashScreen.vue'

it.each([
  [true, null, false, true],
  [true, '1', false, true],
  [true, '0', false, false],
  [true, null, true, false],
  [false, null, false, false],
])('in the shell %s, enabled %j, reduced motion %s: splash %s', (inShell, enabled, reduced, shown) => {
  expect(splashWanted(inShell, enabled, reduced)).toBe(shown)
})

describe('SplashScreen', () => {
  const played = vi.fn()
  class FakeAudioContext {
    currentTime = 0
    sampleRate = 8000
    destination = {}
    createBuffer = () => ({ getChannelData: () => new Float32Array(4000) })
    createBufferSource = () => ({ connect: (n: unknown) => n, start: played })
    createBiquadFilter = () => node()
    createGain = () => node()
    createOscillator = () => ({ ...node(), start: vi.fn(), stop: vi.fn() })
    close = () => Promise.resolve()
  }
  const param = () => ({ value: 0, setValueAtTime: vi.fn(), exponentialRampToValueAtTime: vi.fn() })
  const node = () => ({ Q: param(), frequency: param(), gain: param(), connect: (n: unknown) => n })

  enableAutoUnmount(afterEach)
  beforeEach(() => {
    localStorage.clear()
    played.mockClear()
    vi.stubGlobal('AudioContext', FakeAudioContext)
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
  })
  afterEach(() => {
    vi.useRealTimers()
    vi.unstubAllGlobals()
  })

  it('leaves by itself after 1.6 s and a fade, silent unless the sound is on', async () => {
    const view = mount(SplashScreen)
    await vi.advanceTimersByTimeAsync(1600)
    expect(view.emitted('done')).toBeUndefined()
    await vi.advanceTimersByTimeAsync(260)
    expect(view.emitted('done')).toHaveLength(1)
    expect(played).not.toHaveBeenCalled()
  })

  it('plays the sound at 620 ms when switched on', async () => {
    localStorage.setItem('wf_splash_sound', '1')
    mount(SplashScreen)
    await vi.advanceTimersByTimeAsync(619)
    expect(played).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(1)
    expect(played).toHaveBeenCalledOnce()
  })

  it('leaves at once on a click, and the sound switch does not skip it', async () => {
    const view = mount(SplashScreen)
    const sound = view.get('button')
    expect(sound.attributes('title')).toBe('启动音效：关')
    await sound.trigger('click')
    expect([sound.attributes('title'), sound.attributes('aria-pressed'), localStorage.getItem('wf_splash_sound')]).toEqual([
      '启动音效：开',
      'true',
      '1',
    ])
    await vi.advanceTimersByTimeAsync(260)
    expect(view.emitted('done')).toBeUndefined()
    await view.trigger('click')
    await vi.advanceTimersByTimeAsync(260)
    expect(view.emitted('done')).toHaveLength(1)
  })
})
