// The desktop bridge: the one place that reads the shell's page API object. Pages call the
// shell only through what it exports; outside the shell (a plain browser) the object is
// missing, calls reject with NOT_IN_SHELL and the helpers here do nothing.
import { shellInvoker } from './commands'
import { shellEvents } from './events'
import { PAGE_API_GLOBAL, type PageApi } from './page_api'

const pageApi = Reflect.get(window, PAGE_API_GLOBAL) as PageApi | undefined

export const inShell = pageApi !== undefined

export const invokeShell = shellInvoker(pageApi?.core)

export const { listen: listenShell, emit: emitShell, emitTo: emitShellTo } = shellEvents(pageApi?.event)

export function windowLabel(): string | undefined {
  return pageApi?.label
}

// Shows the calling window; used by the main page once it has mounted.
export async function showOwnWindow(): Promise<void> {
  await pageApi?.window.show().catch(() => undefined)
}
