// The desktop behaviour the settings dialog edits in browser storage: the close button's
// action, the start-up splash and the clipboard room-code watch.
import { CLIP_WATCH_KEY } from '../clipboard/clipboard_watch'
import { CLOSE_ACTION_KEY } from '../frame/close_action'
import { SPLASH_ENABLED_KEY } from '../update/splash'

/** The choices of the close button: empty means asking every time. */
export const CLOSE_ACTIONS = [
  { value: '', label: '每次询问' },
  { value: 'tray', label: '最小化到托盘' },
  { value: 'quit', label: '退出应用' },
] as const
export type CloseActionChoice = (typeof CLOSE_ACTIONS)[number]['value']

export const THEME_CHOICES = [
  { value: 'system', label: '跟随系统' },
  { value: 'dark', label: '深色' },
  { value: 'light', label: '浅色' },
] as const

export interface DesktopSettings {
  closeAction: string
  splash: boolean
  clipWatch: boolean
}

type Store = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>

function read(storage: Store, key: string): string | null {
  try {
    return storage.getItem(key)
  } catch {
    return null
  }
}

export function readDesktopSettings(storage: Store = localStorage): DesktopSettings {
  return {
    closeAction: read(storage, CLOSE_ACTION_KEY) ?? '',
    splash: read(storage, SPLASH_ENABLED_KEY) !== '0',
    clipWatch: read(storage, CLIP_WATCH_KEY) !== '0',
  }
}

/** Stores the close action; "每次询问" removes the key, so the close button asks again. */
export function writeCloseAction(value: string, storage: Store = localStorage): void {
  try {
    if (value === '') storage.removeItem(CLOSE_ACTION_KEY)
    else storage.setItem(CLOSE_ACTION_KEY, value)
  } catch {
    // Storage refused: the choice holds for this page only.
  }
}

export function writeFlag(key: typeof SPLASH_ENABLED_KEY | typeof CLIP_WATCH_KEY, on: boolean, storage: Store = localStorage): void {
  try {
    storage.setItem(key, on ? '1' : '0')
  } catch {
    // As above.
  }
}
