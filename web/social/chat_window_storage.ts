// What the chat window keeps in browser storage: the pinned conversations, the folded
// sections of its friends view and whether it stays on top. A value that cannot be read
// counts as none; one that cannot be written holds for this page only.

export const PINS_KEY = 'wf-chat-pins'
export const COLLAPSED_KEY = 'wf-chat-groups-collapsed'
export const TOPMOST_KEY = 'wf-chat-topmost'

function readTextList(key: string): string[] {
  try {
    const stored: unknown = JSON.parse(localStorage.getItem(key) ?? '[]')
    return Array.isArray(stored) ? stored.filter((item): item is string => typeof item === 'string') : []
  } catch {
    return []
  }
}

function write(key: string, value: string): void {
  try {
    localStorage.setItem(key, value)
  } catch {
    // Kept for this page only.
  }
}

export const readPins = () => readTextList(PINS_KEY)
export const writePins = (pins: readonly string[]) => write(PINS_KEY, JSON.stringify(pins))
export const readCollapsed = () => readTextList(COLLAPSED_KEY)
export const writeCollapsed = (keys: readonly string[]) => write(COLLAPSED_KEY, JSON.stringify(keys))

export function readTopmost(): boolean {
  try {
    return localStorage.getItem(TOPMOST_KEY) === '1'
  } catch {
    return false
  }
}
export const writeTopmost = (on: boolean) => write(TOPMOST_KEY, on ? '1' : '0')
