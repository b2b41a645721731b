import { describe, expect, it } from 'vitest'
import { SPLASH_ENABLED_KEY } from '../update/splash'
import { readDesktopSettings, writeCloseAction, writeFlag } from './desktop_settings'

function memoryStorage(entries: Record<string, string> = {}) {
  const map = new Map(Object.entries(entries))
  return {
    map,
    getItem: (key: string) => map.get(key) ?? null,
    setItem: (key: string, value: string) => void map.set(key, value),
    removeItem: (key: string) => void map.delete(key),
  }
}

describe('the close action', () => {
  it.each([
    ['', undefined],
    ['tray', 'tray'],
    ['quit', 'quit'],
  ])('choosing %j stores %s', (choice, stored) => {
    const storage = memoryStorage({ wf_close_action: 'quit' })
    writeCloseAction(choice, storage)
    expect(storage.map.get('wf_close_action')).toBe(stored)
    expect(readDesktopSettings(storage).closeAction).toBe(choice)
  })
})

describe('the switches', () => {
  it.each([
    [{}, true, true],
    [{ 'wf-splash-enabled': '0' }, false, true],
    [{ 'wf-clip-watch': '0' }, true, false],
    [{ 'wf-splash-enabled': 'no', 'wf-clip-watch': '1' }, true, true],
  ])('%j reads splash %s and the clipboard watch %s', (entries, splash, clipWatch) => {
    const settings = readDesktopSettings(memoryStorage(entries))
    expect([settings.splash, settings.clipWatch]).toEqual([splash, clipWatch])
  })

  it('writes "1" or "0"', () => {
    const storage = memoryStorage()
    writeFlag(SPLASH_ENABLED_KEY, false, storage)
    expect(storage.map.get(SPLASH_ENABLED_KEY)).toBe('0')
    writeFlag(SPLASH_ENABLED_KEY, true, storage)
    expect(storage.map.get(SPLASH_ENABLED_KEY)).toBe('1')
  })
})
