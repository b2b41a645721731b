import { createRouter, createWebHistory, type Router } from 'vue-router'
import { routeGuard, type GuardSession } from './route_guard'
import { routes } from './routes'

export function createAppRouter(session: GuardSession): Router {
  const router = createRouter({
    history: createWebHistory('/'),
    routes,
    scrollBehavior: () => ({ top: 0 }),
  })
  router.beforeEach((to) => routeGuard(to, session))
  router.onError((error) => console.error('[router]', error))
  return router
}
