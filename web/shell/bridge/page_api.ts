// The page API object the shell injects into the top frame of its own pages, typed member
// by member as the shell's page API scripts build it. Only the desktop bridge reads it.

/** The global the shell installs the object under. */
export const PAGE_API_GLOBAL = '__SHELL__'

/** A rejected call carries the shell's error text, not an Error. */
export type ShellErrorText = string

/** What an event listener receives: the event's name and its JSON payload. */
export interface ShellEvent<P = unknown> {
  event: string
  payload: P
  /** The label of the window whose page emitted it, stamped by the shell; absent on the shell's own events. */
  source?: string
}

export type ShellEventHandler<P = unknown> = (event: ShellEvent<P>) => void

/** Ends a listener; the shell forgets it too. */
export type Unlisten = () => Promise<void>

export interface PageCoreApi {
  /**
   * `args` is an object of named arguments, or raw bytes (an ArrayBuffer or a view of one).
   * Answers JSON, an ArrayBuffer for raw bytes, or rejects with the error text.
   */
  invoke(cmd: string, args?: object): Promise<unknown>
}

export interface PageEventApi {
  listen(name: string, handler: ShellEventHandler): Promise<Unlisten>
  once(name: string, handler: ShellEventHandler): Promise<Unlisten>
  unlisten(name: string, id: number): Promise<void>
  /** To every window. */
  emit(name: string, payload?: unknown): Promise<null>
  /** To the window of that label only. */
  emitTo(label: string, name: string, payload?: unknown): Promise<null>
}

/** The calling window. */
export interface PageWindowApi {
  label: string
  show(): Promise<null>
  hide(): Promise<null>
  close(): Promise<null>
  minimize(): Promise<null>
  unminimize(): Promise<null>
  toggleMaximize(): Promise<null>
  startDragging(): Promise<null>
  setFocus(): Promise<null>
  isVisible(): Promise<boolean>
  isMaximized(): Promise<boolean>
  isAlwaysOnTop(): Promise<boolean>
  setAlwaysOnTop(value: boolean): Promise<null>
  title(): Promise<string>
}

export interface PageAppApi {
  getName(): Promise<string>
  getVersion(): Promise<string>
  getIdentifier(): Promise<string>
}

export interface PagePathApi {
  appLogDir(): Promise<string>
  appConfigDir(): Promise<string>
  join(...paths: string[]): Promise<string>
}

export interface PageAutostartApi {
  enable(): Promise<null>
  disable(): Promise<null>
  isEnabled(): Promise<boolean>
}

export interface PageClipboardApi {
  /** Null when the clipboard holds no text. */
  readText(): Promise<string | null>
  writeText(text: string): Promise<null>
}

export interface PageDeepLinkApi {
  /** The link the program was started with, or null. */
  getCurrent(): Promise<string[] | null>
  onOpenUrl(handler: (urls: string[]) => void): Promise<Unlisten>
}

/** `fetch` options plus the time allowed for connecting, in milliseconds. */
export type ShellRequestInit = RequestInit & { connectTimeout?: number }

export interface PageHttpApi {
  /** Made by the shell's own client (own cookie jar, no CORS); the body streams back. */
  fetch(input: RequestInfo | URL, init?: ShellRequestInit): Promise<Response>
}

export type LogWrite = (message: unknown) => Promise<null>

export interface PageLogApi {
  trace: LogWrite
  debug: LogWrite
  info: LogWrite
  warn: LogWrite
  error: LogWrite
}

export interface PageOpenerApi {
  openUrl(url: string): Promise<null>
  revealItemInDir(path: string): Promise<null>
}

/** One JSON settings file kept by the shell. */
export interface SettingsStore {
  /** Undefined for a missing key, so that a stored null stays null. */
  get(key: string): Promise<unknown>
  set(key: string, value: unknown): Promise<null>
  has(key: string): Promise<boolean>
  delete(key: string): Promise<boolean>
  clear(): Promise<null>
  reset(): Promise<null>
  keys(): Promise<string[]>
  values(): Promise<unknown[]>
  entries(): Promise<[string, unknown][]>
  length(): Promise<number>
  reload(): Promise<null>
  save(): Promise<null>
}

export interface PageStoreApi {
  load(path: string): Promise<SettingsStore>
}

export interface PageWindowStateApi {
  saveWindowState(): Promise<null>
  restoreState(label: string): Promise<null>
  filename(): Promise<string>
}

export interface PageApi {
  label: string
  /** The service origin the shell was configured with, without trailing "/". */
  serviceOrigin: string
  core: PageCoreApi
  event: PageEventApi
  window: PageWindowApi
  app: PageAppApi
  path: PagePathApi
  autostart: PageAutostartApi
  clipboardManager: PageClipboardApi
  deepLink: PageDeepLinkApi
  http: PageHttpApi
  log: PageLogApi
  opener: PageOpenerApi
  store: PageStoreApi
  windowState: PageWindowStateApi
}

/** Every member of a value, by name: 'function', 'value' or the members of a nested object. */
export type MemberTree<T> = {
  [K in keyof T]-?: T[K] extends (...args: never[]) => unknown ? 'function' : T[K] extends object ? MemberTree<T[K]> : 'value'
}

export interface MemberTreeOf {
  [member: string]: 'function' | 'value' | MemberTreeOf
}

// The members of `PageApi` as data, checked against the type at compile time (a missing,
// extra or differently kinded member does not compile), so that tests can compare a real
// or stand-in object with the declared one.
export const PAGE_API_MEMBERS = {
  label: 'value',
  serviceOrigin: 'value',
  core: { invoke: 'function' },
  event: { listen: 'function', once: 'function', unlisten: 'function', emit: 'function', emitTo: 'function' },
  window: {
    label: 'value',
    show: 'function',
    hide: 'function',
    close: 'function',
    minimize: 'function',
    unminimize: 'function',
    toggleMaximize: 'function',
    startDragging: 'function',
    setFocus: 'function',
    isVisible: 'function',
    isMaximized: 'function',
    isAlwaysOnTop: 'function',
    setAlwaysOnTop: 'function',
    title: 'function',
  },
  app: { getName: 'function', getVersion: 'function', getIdentifier: 'function' },
  path: { appLogDir: 'function', appConfigDir: 'function', join: 'function' },
  autostart: { enable: 'function', disable: 'function', isEnabled: 'function' },
  clipboardManager: { readText: 'function', writeText: 'function' },
  deepLink: { getCurrent: 'function', onOpenUrl: 'function' },
  http: { fetch: 'function' },
  log: { trace: 'function', debug: 'function', info: 'function', warn: 'function', error: 'function' },
  opener: { openUrl: 'function', revealItemInDir: 'function' },
  store: { load: 'function' },
  windowState: { saveWindowState: 'function', restoreState: 'function', filename: 'function' },
} as const satisfies MemberTree<PageApi>

// The members an object actually has, in the form of `PAGE_API_MEMBERS`. Self-contained, so
// that a test can send its source into a page of the real shell and run it there.
export function memberTreeOf(value: object): MemberTreeOf {
  const tree: MemberTreeOf = {}
  for (const [name, member] of Object.entries(value)) {
    if (typeof member === 'function') tree[name] = 'function'
    else if (typeof member === 'object' && member !== null) tree[name] = memberTreeOf(member)
    else tree[name] = 'value'
  }
  return tree
}
