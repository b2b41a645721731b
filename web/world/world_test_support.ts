// A page for the world tests: the fake service with the paths a case names, a fresh store set
// for a signed-in (or signed-out) user, and the shell's page API stand-in when the case is
// inside the shell. Module state (the deck's cache) starts fresh in every case.
import type { Window as TestWindow } from 'happy-dom'
import { flushPromises, mount } from '@vue/test-utils'
import { vi } from 'vitest'
import type { Component } from 'vue'
import { createMemoryHistory, createRouter } from 'vue-router'
import AUTH_ME from '../../tests/wire/auth_me.json'
import { fakePageApi, type FakeAnswer } from '../shell/bridge/fake_page_api'
import { FakeEventSource, fakeService, reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import { PAGE_API_GLOBAL } from '../shell/bridge/page_api'
import type { WorldResponse } from './world_api'

export const ME = { ...AUTH_ME.user }
export const NOW = new Date('2026-12-17T12:00:00Z').getTime()

export const worldAnswer = (data: unknown, fields: Partial<WorldResponse> = {}): WorldResponse => ({
  status: 'ok',
  stale: false,
  fetchedAt: new Date(NOW).toISOString(),
  data,
  ...fields,
})

export interface WorldPageOptions {
  answers?: Record<string, ServiceAnswer>
  signedIn?: boolean
  role?: string
  shell?: boolean
  commands?: Record<string, FakeAnswer>
}

export async function loadWorld({ answers = {}, signedIn = true, role = 'user', shell = false, commands = {} }: WorldPageOptions = {}) {
  vi.resetModules()
  ;(window as unknown as TestWindow).happyDOM.setURL('http://127.0.0.1:5173/hub')
  const pageApi = shell ? fakePageApi({ commands }) : undefined
  if (pageApi) Reflect.set(window, PAGE_API_GLOBAL, pageApi.api)
  else Reflect.deleteProperty(window, PAGE_API_GLOBAL)
  const service = fakeService({ 'GET /api/world/status': reply(worldAnswer({})), ...answers })
  vi.stubGlobal('EventSource', FakeEventSource)
  vi.stubGlobal('fetch', service.fetch)
  const { createPinia, setActivePinia } = await import('pinia')
  const pinia = createPinia()
  setActivePinia(pinia)
  const { useAuthStore } = await import('../account/auth')
  const auth = useAuthStore()
  auth.user = signedIn ? { ...ME, role } : null
  const toasts = (await import('../shell/kit/toast')).useToastState()
  const { useSocialStore } = await import('../social/social_store')
  return { service, toasts, auth, pinia, social: useSocialStore(), pageApi }
}

/** Mounts a component on a memory router at `path`; other paths render a stand-in. */
export async function mountAt(component: Component, path: string, props: Record<string, unknown> = {}) {
  const router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/hub', component: { render: () => null } },
      { path: '/subs', component: { render: () => null } },
      { path: '/team', component: { render: () => null } },
      { path: '/team/:code', component: { render: () => null } },
    ],
  })
  await router.push(path)
  const view = mount(component, {
    props,
    attachTo: document.body,
    global: { plugins: [router], stubs: { PageShell: { template: '<div><slot /></div>' } } },
  })
  await flushPromises()
  return { router, view }
}
