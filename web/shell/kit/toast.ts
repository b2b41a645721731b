// The page's one toast: a new one replaces the text at once and runs its own full time.
import { reactive } from 'vue'
import { pageNotifySettings, playThroughGate } from '../notify/tones'

export type ToastKind = 'info' | 'success' | 'error'

export interface ToastState {
  text: string
  kind: ToastKind
  visible: boolean
}

const toast = reactive<ToastState>({ text: '', kind: 'info', visible: false })
let hideTimer: ReturnType<typeof setTimeout> | undefined

export function useToastState(): ToastState {
  return toast
}

export function showToast(text: unknown, kind: ToastKind = 'info', duration = 2600): void {
  Object.assign(toast, { text: text === undefined || text === null ? '' : String(text), kind, visible: true })
  if (document.visibilityState === 'visible') playThroughGate(pageNotifySettings()?.tone)
  clearTimeout(hideTimer)
  hideTimer = setTimeout(() => (toast.visible = false), duration)
}

/** No toast and no timer left: tests share the page's one toast and start each case from here. */
export function resetToast(): void {
  clearTimeout(hideTimer)
  hideTimer = undefined
  Object.assign(toast, { text: '', kind: 'info', visible: false })
}
