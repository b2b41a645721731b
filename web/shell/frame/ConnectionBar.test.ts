import type { Window as TestWindow } from 'happy-dom'
import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { fakePageApi } from '../bridge/fake_page_api'
import { fakeService } from '../bridge/fake_service'
import { PAGE_API_GLOBAL } from '../bridge/page_api'
// Loaded once before any case, so that no case's time goes on its first transform;
// each case then loads its own fresh copy.
import './ConnectionBar.vue'

// The bar shows while the service is away; its address editor exists in the shell only,
// whose stored pages reach the service through the shell's HTTP facility.
async function connectionBar() {
  vi.resetModules()
  ;(window as unknown as TestWindow).happyDOM.setURL('app://localhost/trade')
  const service = fakeService({ 'GET /healthz': { status: 200 } })
  const shell = fakePageApi()
  shell.api.http.fetch = service.fetch
  Reflect.set(window, PAGE_API_GLOBAL, shell.api)
  const pinia = createPinia()
  setActivePinia(pinia)
  const { useHealthStore } = await import('../../account/health')
  const { apiBase, siteOrigin } = await import('../../account/transport')
  const { useToastState } = await import('../kit/toast')
  useHealthStore().up = false
  const { default: ConnectionBar } = await import('./ConnectionBar.vue')
  const bar = mount(ConnectionBar, { global: { plugins: [pinia] }, attachTo: document.body })
  await bar
    .findAll('button')
    .find((button) => button.text() === '修改服务器地址')!
    .trigger('click')
  return { bar, service, apiBase, siteOrigin, toast: useToastState() }
}

afterEach(() => {
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
  vi.unstubAllGlobals()
  document.body.innerHTML = ''
})

describe('the connection bar', () => {
  it.each([
    { typed: 'svc.example', toast: '服务器地址需以 http:// 或 https:// 开头', base: undefined, probes: 0 },
    { typed: 'ftp://svc.example', toast: '服务器地址需以 http:// 或 https:// 开头', base: undefined, probes: 0 },
    { typed: ' http://10.0.0.2:5173/ ', toast: '已连接服务器', base: 'http://10.0.0.2:5173', probes: 1 },
  ])('saving $typed says $toast', async ({ typed, toast, base, probes }) => {
    const { bar, service, apiBase, siteOrigin, toast: shown } = await connectionBar()
    await bar.get('input[aria-label="服务器地址"]').setValue(typed)
    // Submitted as the engine submits a form from its button, with its own checks first.
    const form = bar.get('form').element as HTMLFormElement
    form.requestSubmit(bar.get('button[type="submit"]').element as HTMLButtonElement)
    await vi.waitFor(() => expect(shown.text).toBe(toast))
    // A refused address leaves the service where it was.
    expect(apiBase()).toBe(base ?? siteOrigin())
    expect(service.callsTo('GET', '/healthz')).toHaveLength(probes)
  })
})
