// The session as the client sees it, and what a 401 does to it. The client knows neither the
// session store nor the router: the store and the start-up register themselves here.

/** What the client needs of the router: a named navigation. */
export interface LoginRouter {
  push(to: { name: string; query: Record<string, string> }): unknown
}

let sessionActive = false
let sessionEnded: () => void = () => undefined
let router: LoginRouter | undefined

export function markSessionActive(active: boolean): void {
  sessionActive = active
}

export function hasSession(): boolean {
  return sessionActive
}

/** The session store clears its signed-in user here when the service ends the session. */
export function onSessionEnded(handler: () => void): void {
  sessionEnded = handler
}

export function useLoginRouter(next: LoginRouter | undefined): void {
  router = next
}

function goToLogin(): void {
  const next = window.location.pathname + window.location.search
  const fullNavigation = () => window.location.assign(`/login?next=${encodeURIComponent(next)}`)
  if (!router) return fullNavigation()
  try {
    Promise.resolve(router.push({ name: 'login', query: { next } })).catch(fullNavigation)
  } catch {
    fullNavigation()
  }
}

// A 401 on a held session means the service no longer knows it: the user is cleared first,
// or the route guard would send the sign-in page straight back to where the user was.
export function handleUnauthorized(method: string): void {
  const held = sessionActive
  if (held) {
    sessionActive = false
    try {
      sessionEnded()
    } catch {
      // The caller still gets the 401 and the sign-in page.
    }
  }
  if ((held || method !== 'GET') && !window.location.pathname.startsWith('/login')) goToLogin()
}
