// Browser session-storage keys of the team pages. Storage may be refused (private modes,
// quotas); nothing here is worth failing a page for, so errors are dropped.

export const LAST_OBSERVED_KEY = 'team:lastObserved'
export const roomPasswordKey = (code: string) => `wf-room-password:${code}`

export function rememberInSession(key: string, value: string): void {
  try {
    sessionStorage.setItem(key, value)
  } catch {
    // See above.
  }
}

export function forgetInSession(key: string): void {
  try {
    sessionStorage.removeItem(key)
  } catch {
    // See above.
  }
}

export function readFromSession(key: string): string {
  try {
    return sessionStorage.getItem(key) ?? ''
  } catch {
    return ''
  }
}
