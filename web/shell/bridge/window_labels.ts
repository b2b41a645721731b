// The labels of the shell's windows, as the shell spells them in config/window_labels.hpp.
export const WINDOW_LABELS = {
  /** The web application. */
  main: 'main',
  /** The notification pop-up. */
  notify: 'notify',
  /** The friends and conversation window. */
  chat: 'chat',
  /** The screen-snip overlay. */
  snip: 'snip',
} as const

export type WindowLabel = (typeof WINDOW_LABELS)[keyof typeof WINDOW_LABELS]
