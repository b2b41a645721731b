// Before every navigation: whether the user must sign in first, or may not see the page.
import type { RouteLocationNormalized, RouteLocationRaw } from 'vue-router'
import { localPath } from '../clipboard/room_links'

/** What the guard needs of the session store. */
export interface GuardSession {
  loaded: boolean
  isLoggedIn: boolean
  /** An administrator, or staff holding any permission of the console. */
  isStaff: boolean
  fetch(): Promise<unknown>
}

type Target = Pick<RouteLocationNormalized, 'name' | 'meta' | 'fullPath' | 'query'>

export function guardDecision(to: Target, signedIn: boolean, staff: boolean): true | RouteLocationRaw {
  if (to.meta.public) {
    if (to.name !== 'login' || !signedIn) return true
    return localPath(to.query.next) ?? { name: 'home' }
  }
  if (!signedIn) return { name: 'login', query: { next: to.fullPath } }
  if (to.meta.admin && !staff) return { name: 'home' }
  return true
}

export async function routeGuard(to: Target, session: GuardSession): Promise<true | RouteLocationRaw> {
  if (!session.loaded) await session.fetch().catch(() => undefined)
  return guardDecision(to, session.isLoggedIn, session.isStaff)
}
