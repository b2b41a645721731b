// The desktop bridge: the one place that reads the shell's page API object. Pages call the
// shell only through what it exports; outside the shell (a plain browser) the object is
// missing, calls reject with NOT_IN_SHELL and the helpers here do nothing.
import { NOT_IN_SHELL, shellInvoker } from './commands'
import { shellEvents } from './events'
import { PAGE_API_GLOBAL, type PageApi } from './page_api'

const pageApi = Reflect.get(window, PAGE_API_GLOBAL) as PageApi | undefined

export const inShell = pageApi !== undefined

/** The origin the shell serves its stored pages from. */
export const EMBEDDED_PAGES_ORIGIN = 'app://localhost'

export const invokeShell = shellInvoker(pageApi?.core)

export const { listen: listenShell, emit: emitShell, emitTo: emitShellTo } = shellEvents(pageApi?.event)

export function windowLabel(): string | undefined {
  return pageApi?.label
}

type PluginName = Exclude<keyof PageApi, 'label' | 'core' | 'event'>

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
