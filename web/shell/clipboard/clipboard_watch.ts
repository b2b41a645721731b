// The clipboard room-code watch: when the main window gains the focus, a room code freshly
// copied (by a friend's message, say) offers to open that room. Nothing is stored or sent.
import { clipboardRoomCode } from './room_links'

export const CLIP_WATCH_KEY = 'wf-clip-watch'
const PROMPT_COOLDOWN_MS = 60_000

export interface ClipboardWatchParts {
  /** False when the user switched the watch off. */
  enabled(): boolean
  readText(): Promise<string | null>
  /** Asks the user whether to open the room. */
  ask(code: string): Promise<boolean>
  open(code: string): void
  now(): number
}

export function clipboardWatchEnabled(storage: Pick<Storage, 'getItem'> = localStorage): boolean {
  try {
    return storage.getItem(CLIP_WATCH_KEY) !== '0'
  } catch {
    return true
  }
}

// One watch per page: the last text looked at and the time of the last prompt live here.
export function createClipboardWatch(parts: ClipboardWatchParts): () => Promise<void> {
  let lastText = ''
  let lastPrompt = 0
  return async () => {
    try {
      if (!parts.enabled()) return
      const text = ((await parts.readText()) ?? '').trim()
      if (text === '' || text === lastText) return
      lastText = text
      const code = clipboardRoomCode(text)
      if (code === undefined || (lastPrompt !== 0 && parts.now() - lastPrompt < PROMPT_COOLDOWN_MS)) return
      lastPrompt = parts.now()
      if (await parts.ask(code)) parts.open(code)
    } catch {
      // A clipboard or dialog that fails leaves the page as it was.
    }
  }
}
