// The one place that touches the shell's page API object. Outside the shell every
// operation is a no-op or a browser fallback, so the same pages run in a plain tab.

export interface ShellEventApi {
  listen(name: string, handler: (payload: unknown) => void): Promise<() => void>
  emit(name: string, payload?: unknown): Promise<void>
  emitTo(label: string, name: string, payload?: unknown): Promise<void>
}

export interface ShellApi {
  label: string
  core: { invoke<T = unknown>(cmd: string, args?: Record<string, unknown>): Promise<T> }
  event: ShellEventApi
  window: { show(): Promise<void>; hide(): Promise<void> }
}

declare global {
  interface Window {
    __SHELL__?: ShellApi
  }
}

export const shell: ShellApi | undefined = window.__SHELL__

export const inShell = shell !== undefined

export function windowLabel(): string | undefined {
  return shell?.label
}

// Shows the calling window; used by the main page once it has mounted.
export async function showOwnWindow(): Promise<void> {
  await shell?.window.show().catch(() => undefined)
}
