// The console's own confirmation box. Its text is plain text, rendered as text: names and titles
// typed by users or administrators can never become markup here.
import { reactive } from 'vue'

export interface AdminConfirmState {
  open: boolean
  title: string
  text: string
  okText: string
  resolve: ((answer: boolean) => void) | undefined
}

const state = reactive<AdminConfirmState>({ open: false, title: '', text: '', okText: '确定', resolve: undefined })

export function useAdminConfirmState(): AdminConfirmState {
  return state
}

export function settleAdminConfirm(answer: boolean): void {
  const settle = state.resolve
  state.resolve = undefined
  state.open = false
  settle?.(answer)
}

export function adminConfirm(text: string, okText = '确定', title = ''): Promise<boolean> {
  if (state.resolve) settleAdminConfirm(false)
  Object.assign(state, { open: true, title, text, okText })
  return new Promise((resolve) => (state.resolve = resolve))
}

/** No box, an open one answered "no": tests start each case from here. */
export function resetAdminConfirm(): void {
  settleAdminConfirm(false)
  Object.assign(state, { title: '', text: '', okText: '确定' })
}
