// Page settings: the shell's store file inside the shell, browser storage outside it (or
// when the store cannot be loaded). Failures read as the default and never reach the user.
import { shellPlugin } from './bridge/desktop'
import type { SettingsStore } from './bridge/page_api'

const SETTINGS_FILE = 'settings.json'
const BROWSER_PREFIX = 'wf-app:'

// Loaded once and shared by every caller; a failed load leaves the page on browser storage.
let store: Promise<SettingsStore | undefined> | undefined

function settingsStore(): Promise<SettingsStore | undefined> {
  store ??= shellPlugin('store')
    .then((plugin) => plugin.load(SETTINGS_FILE))
    .catch(() => undefined)
  return store
}

export async function settingsGet<T>(key: string, fallback: T): Promise<T> {
  const file = await settingsStore()
  try {
    if (file) {
      const value = await file.get(key)
      return value === undefined ? fallback : (value as T)
    }
    const text = localStorage.getItem(BROWSER_PREFIX + key)
    return text === null ? fallback : (JSON.parse(text) as T)
  } catch {
    return fallback
  }
}

export async function settingsSet(key: string, value: unknown): Promise<void> {
  const file = await settingsStore()
  try {
    if (!file) return localStorage.setItem(BROWSER_PREFIX + key, JSON.stringify(value))
    await file.set(key, value)
    await file.save()
  } catch {
    // A setting that cannot be kept lasts for this page only.
  }
}
