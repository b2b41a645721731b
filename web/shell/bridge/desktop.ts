// The desktop bridge: the one place that reads the shell's page API object. Pages call the
// shell only through what it exports; outside the shell (a plain browser) the object is
// missing, calls reject with NOT_IN_SHELL and the wrappers here do nothing, or use the
// browser's own way, and the shell's refusals stay quiet.
import { NOT_IN_SHELL, shellInvoker } from './commands'
import { SHELL_EVENTS, shellEvents } from './events'
import { PAGE_API_GLOBAL, type PageApi } from './page_api'

const pageApi = Reflect.get(window, PAGE_API_GLOBAL) as PageApi | undefined

export const inShell = pageApi !== undefined

/** The origin the shell serves its stored pages from. */
export const EMBEDDED_PAGES_ORIGIN = 'app://localhost'

export const invokeShell = shellInvoker(pageApi?.core)

/** The shell's events, typed; every call rejects outside the shell. */
export const pageShellEvents = shellEvents(pageApi?.event)

export const { listen: listenShell, emit: emitShell, emitTo: emitShellTo } = pageShellEvents

export function windowLabel(): string | undefined {
  return pageApi?.label
}

/** The service origin the shell was configured with; none outside the shell. */
export function shellServiceOrigin(): string | undefined {
  return pageApi?.serviceOrigin
}

type PluginName = Exclude<keyof PageApi, 'label' | 'serviceOrigin' | 'core' | 'event'>

// A plug-in's page API, as the Parts' "load the plug-in": it rejects outside the shell and
// when this shell offers no such plug-in, so callers fail quietly or pass the failure on.
export function shellPlugin<N extends PluginName>(name: N): Promise<PageApi[N]> {
  const plugin = pageApi?.[name]
  return plugin === undefined ? Promise.reject(pageApi ? `no ${name} plug-in` : NOT_IN_SHELL) : Promise.resolve(plugin)
}

// Shows the calling window; used by the main page once it has mounted.
export async function showOwnWindow(): Promise<void> {
  await pageApi?.window.show().catch(() => undefined)
}

const QUIT_GOODBYE_MS = 1500
const WEB_ADDRESS = /^https?:\/\//i

const ignore = () => undefined

export async function openExternal(url: string): Promise<boolean> {
  if (!WEB_ADDRESS.test(url)) {
    console.warn('[desktop] openExternal 非 http(s) 链接被拒：', url)
    return false
  }
  if (!inShell) {
    window.open(url, '_blank', 'noopener')
    return true
  }
  try {
    await (await shellPlugin('opener')).openUrl(url)
    return true
  } catch (error) {
    console.warn('[desktop] openExternal 失败：', url, error)
    return false
  }
}

// The goodbye gets a short while; the quit happens whatever it does.
export function onBeforeQuit(goodbye: () => unknown): void {
  if (!inShell) return
  void listenShell(SHELL_EVENTS.beforeQuit, async () => {
    const settled = Promise.resolve().then(goodbye).catch(ignore)
    let timer: ReturnType<typeof setTimeout> | undefined
    const waited = new Promise((resolve) => (timer = setTimeout(resolve, QUIT_GOODBYE_MS)))
    await Promise.race([settled, waited])
    clearTimeout(timer)
    await invokeShell('wf_quit').catch(ignore)
  }).catch(ignore)
}

export function setTrayRoom(label: string, code = ''): void {
  if (inShell) invokeShell('set_tray_room', { label, code }).catch(ignore)
}

export function setTrayBadge(n: number): void {
  if (inShell) invokeShell('set_tray_badge', { count: Math.max(0, Math.trunc(n) || 0) }).catch(ignore)
}

export async function openChat(fid: string, view = ''): Promise<boolean> {
  if (!inShell) return false
  try {
    await invokeShell('chat_open', { fid, view: view || null })
    return true
  } catch {
    return false
  }
}

const EDITABLE = 'input, textarea, [contenteditable="true"]'

function suppressedKey(event: KeyboardEvent): boolean {
  const key = event.key.toLowerCase()
  return key === 'f5' || ((event.ctrlKey || event.metaKey) && (key === 'r' || key === 'p'))
}

// The main page behaves as an application: no page menu, reload or print, and web links
// open in the user's browser instead of replacing the application.
export function installDesktopGuards(): void {
  if (!inShell) return
  document.addEventListener('contextmenu', (event) => {
    if (!(event.target instanceof Element && event.target.closest(EDITABLE))) event.preventDefault()
  })
  window.addEventListener('keydown', (event) => {
    if (suppressedKey(event)) event.preventDefault()
  })
  document.addEventListener('click', (event) => {
    const link = event.target instanceof Element ? event.target.closest('a[href]') : null
    // The written address: a path of the application resolves to a web address in the thin
    // shell, yet belongs to the router.
    const address = link?.getAttribute('href') ?? ''
    if (!WEB_ADDRESS.test(address)) return
    event.preventDefault()
    void openExternal(address)
  })
}
