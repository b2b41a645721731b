// The notification gate: whether an event of the service becomes a pop-up card and a tone.
// Checks run without waiting, so notifications arriving together keep their order.
import { inShell, invokeShell } from '../bridge/desktop'
import { isDndActive, pageNotifySettings, playCategoryTone } from './tones'

const REPEAT_WINDOW_MS = 10_000
const TONE_SPACING_MS = 1500

let lastKey = ''
let lastPassedAt = 0
let lastToneAt = -Infinity
const swallowed = new Map<string, number>()
let preferenceOn: (kind: string) => boolean = () => true

/** The social store says here whether the user wants notifications of a kind. */
export function followNotifyPreferences(prefOn: (kind: string) => boolean): void {
  preferenceOn = prefOn
}

function kindWanted(kind: string): boolean {
  try {
    return preferenceOn(kind)
  } catch {
    return true
  }
}

function blockReason(kind: string): string | undefined {
  const notifyMode = pageNotifySettings()?.notifyMode ?? 'hidden'
  if (isDndActive()) return 'dnd'
  if (notifyMode === 'off') return 'mode:off'
  if (notifyMode === 'hidden' && document.visibilityState === 'visible') return 'mode:hidden'
  if (kind && !kindWanted(kind)) return `pref:${kind}`
  return undefined
}

function swallow(reason: string, title: string, kind: string): void {
  const count = (swallowed.get(reason) ?? 0) + 1
  swallowed.set(reason, count)
  console.debug(`[notify] 吞@${reason} ×${count}`, { title, kind })
}

export function notifyDesktop(title: string, body = '', key = title, kind = '', test = false, link = ''): void {
  if (!inShell) return
  void pageNotifySettings()?.load()
  const reason = blockReason(kind)
  if (reason && !test) return swallow(reason, title, kind)
  if (reason) console.debug(`[notify] 测试通知强制放行（真通知本会卡@${reason}）`, { title, kind })
  const now = Date.now()
  if (key === lastKey && now - lastPassedAt < REPEAT_WINDOW_MS) return swallow('dedupe', title, kind)
  lastKey = key
  lastPassedAt = now
  invokeShell('notif_push', { title, body, kind, link }).catch(() => undefined)
  if (now - lastToneAt >= TONE_SPACING_MS) {
    lastToneAt = now
    playCategoryTone(kind)
  }
}
