// The console's own toast: one message at a time, shown 3000 ms; a new one restarts the time.
import { reactive } from 'vue'

export type AdminToastKind = 'info' | 'success' | 'error'

export interface AdminToastState {
  text: string
  kind: AdminToastKind
  visible: boolean
}

export const ADMIN_TOAST_MS = 3000

const state = reactive<AdminToastState>({ text: '', kind: 'info', visible: false })
let hideTimer: ReturnType<typeof setTimeout> | undefined

export function useAdminToastState(): AdminToastState {
  return state
}

export function adminToast(text: string, kind: AdminToastKind = 'info'): void {
  Object.assign(state, { text, kind, visible: true })
  clearTimeout(hideTimer)
  hideTimer = setTimeout(() => (state.visible = false), ADMIN_TOAST_MS)
}

/** No toast and no timer left: tests share the console's one toast and start each case from here. */
export function resetAdminToast(): void {
  clearTimeout(hideTimer)
  hideTimer = undefined
  Object.assign(state, { text: '', kind: 'info', visible: false })
}
