// The page's one confirmation dialog. Its body is markup, so markup is built in one place
// only: the `html` tag escapes every value it interpolates, and plain text is escaped whole.
// No caller can hand a user's or the service's text to the dialog as markup.
import { reactive } from 'vue'
import { escapeHtml } from '../format/format'

declare const safeMarkup: unique symbol

/** Markup whose every interpolated value was escaped. */
export type SafeHtml = { readonly [safeMarkup]: true; readonly markup: string }

export function html(parts: TemplateStringsArray, ...values: unknown[]): SafeHtml {
  const markup = parts.reduce((text, part, i) => text + escapeHtml(values[i - 1]) + part)
  return { markup } as SafeHtml
}

export interface ConfirmOptions {
  okText?: string
  cancelText?: string
  danger?: boolean
}

export interface ConfirmState {
  open: boolean
  title: string
  /** Safe markup of the body; may be empty. */
  html: string
  okText: string
  cancelText: string
  danger: boolean
  resolve: ((result: boolean) => void) | undefined
}

const state = reactive<ConfirmState>({
  open: false,
  title: '',
  html: '',
  okText: '确认',
  cancelText: '取消',
  danger: false,
  resolve: undefined,
})

export function useConfirmState(): ConfirmState {
  return state
}

export function settleConfirm(result: boolean): void {
  const settle = state.resolve
  state.resolve = undefined
  state.open = false
  settle?.(result)
}

/** No dialog, an open one answered "no": tests share the page's one dialog and start each case from here. */
export function resetConfirm(): void {
  settleConfirm(false)
  Object.assign(state, { title: '', html: '', okText: '确认', cancelText: '取消', danger: false })
}

/** The body is text, shown as is, or markup built with `html`. */
export function confirm(title: string, body: string | SafeHtml = '', options: ConfirmOptions = {}): Promise<boolean> {
  if (state.resolve) settleConfirm(false)
  Object.assign(state, {
    title,
    html: typeof body === 'string' ? escapeHtml(body) : body.markup,
    okText: options.okText ?? '确认',
    cancelText: options.cancelText ?? '取消',
    danger: Boolean(options.danger),
    open: true,
  })
  return new Promise((resolve) => (state.resolve = resolve))
}
