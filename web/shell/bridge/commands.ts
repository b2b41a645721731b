// The shell's own commands: each name with its arguments and its answer, and the one typed
// way to call them. Argument keys and types are the shell's: it rejects anything else.
import type { PageCoreApi, ShellErrorText } from './page_api'

/** The four texts of a notification card, passed through unchanged. */
export interface NotifCard {
  title: string
  body: string
  kind: string
  link: string
}

/** A region of the captured screen, in image pixels (unsigned 32-bit integers). */
export interface SnipRect {
  x: number
  y: number
  w: number
  h: number
}

export interface TrayRoom {
  label: string
  /** Empty for no room. */
  code: string
}

export interface TrayBadge {
  /** Unsigned 32-bit integer. */
  count: number
}

type NoArgs = Record<string, never>

export interface ShellCommands {
  wf_quit: { args: NoArgs; answer: null }
  /** The service origin. */
  web_url: { args: NoArgs; answer: string }
  chat_open: { args: { fid: string; view?: string | null }; answer: null }
  notif_push: { args: NotifCard; answer: null }
  chat_active: { args: { fid: string }; answer: null }
  /** PNG bytes; zero bytes when the user cancelled. */
  snip_region: { args: NoArgs; answer: ArrayBuffer }
  snip_submit: { args: SnipRect; answer: null }
  snip_cancel: { args: NoArgs; answer: null }
  /** `count` is a signed 32-bit integer: below 1 hides the pop-up. */
  notif_layout: { args: { count: number }; answer: null }
  chat_is_open: { args: { fid: string }; answer: boolean }
  set_tray_room: { args: TrayRoom; answer: null }
  set_tray_badge: { args: TrayBadge; answer: null }
  notif_navigate: { args: { link: string }; answer: null }
  /** PNG bytes of the captured screen; zero bytes when there is none. */
  snip_take_image: { args: NoArgs; answer: ArrayBuffer }
  chat_set_topmost: { args: { on: boolean }; answer: null }
}

export type ShellCommandName = keyof ShellCommands

// Keyed by every command (a missing or unknown name does not compile), in the shell's order.
const listed: Record<ShellCommandName, true> = {
  wf_quit: true,
  web_url: true,
  chat_open: true,
  notif_push: true,
  chat_active: true,
  snip_region: true,
  snip_submit: true,
  snip_cancel: true,
  notif_layout: true,
  chat_is_open: true,
  set_tray_room: true,
  set_tray_badge: true,
  notif_navigate: true,
  snip_take_image: true,
  chat_set_topmost: true,
}
export const SHELL_COMMAND_NAMES = Object.keys(listed) as ShellCommandName[]

type ArgsOf<N extends ShellCommandName> = ShellCommands[N]['args'] extends NoArgs ? [] : [args: ShellCommands[N]['args']]

export type InvokeShell = <N extends ShellCommandName>(name: N, ...args: ArgsOf<N>) => Promise<ShellCommands[N]['answer']>

/** The rejection of every call made outside the shell. */
export const NOT_IN_SHELL: ShellErrorText = 'not running inside the desktop shell'

// The typed call over the page API's `invoke`; without one (a plain browser) every call
// rejects with NOT_IN_SHELL.
export function shellInvoker(core: PageCoreApi | undefined): InvokeShell {
  return (name, ...args) =>
    core === undefined ? Promise.reject(NOT_IN_SHELL) : (core.invoke(name, args[0] ?? {}) as Promise<ShellCommands[typeof name]['answer']>)
}
