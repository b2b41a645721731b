import type { Window as TestWindow } from 'happy-dom'
import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { fakePageApi, type FakeAnswer } from '../bridge/fake_page_api'
import { fakeService, reply, type ServiceAnswer } from '../bridge/fake_service'
import { PAGE_API_GLOBAL } from '../bridge/page_api'
// Loaded once before any case, so that no case's time goes on its first transform;
// each case then loads its own fresh copy.
import './AppUpdateDialog.vue'

const RELEASE = {
  version: '2.0.0',
  latestUrl: '/download/latest',
  fileName: 'corvel-lab-2.0.0.tar.gz',
  size: 1_572_864,
  publishedAt: '2026-12-18T00:00:00.000Z',
  sha256: 'ab'.repeat(32),
}

// The shell's modules read the page API object when they load: each case loads fresh ones.
async function openShellPage(release: ServiceAnswer, opener: FakeAnswer = { value: null }) {
  vi.resetModules()
  ;(window as unknown as TestWindow).happyDOM.setURL('http://127.0.0.1:5173/')
  const service = fakeService({ 'GET /api/site/release': release })
  vi.stubGlobal('fetch', service.fetch)
  const shell = fakePageApi({ members: { 'app.getVersion': { value: '1.0.2' }, 'opener.openUrl': opener } })
  Reflect.set(window, PAGE_API_GLOBAL, shell.api)
  setActivePinia(createPinia())
  await (await import('../../account/transport')).initApi()
  const { checkAppRelease } = await import('./release_check')
  const { default: AppUpdateDialog } = await import('./AppUpdateDialog.vue')
  const { useToastState, resetToast } = await import('../kit/toast')
  resetToast()
  const view = mount(AppUpdateDialog, { attachTo: document.body })
  checkAppRelease()
  await vi.advanceTimersByTimeAsync(2000)
  await flushPromises()
  const dialog = () => document.querySelector<HTMLElement>('[role=dialog]')
  const button = (text: string) => [...document.querySelectorAll('button')].find((b) => b.textContent?.trim() === text)
  return { service, shell, view, dialog, button, toast: useToastState }
}

enableAutoUnmount(afterEach)
beforeEach(() => {
  localStorage.clear()
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
})
afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
})

describe('the update dialog', () => {
  it('demands a release of another major version: no close, no skip, a quit', async () => {
    const page = await openShellPage(reply(RELEASE))
    expect(page.service.callsTo('GET', '/api/site/release')[0].headers.get('X-Requested-With')).toBe('fetch')
    expect(page.dialog()?.textContent).toContain('版本过旧，必须更新')
    expect(page.dialog()?.textContent).toContain('v1.0.2')
    expect(page.dialog()?.textContent).toContain('1.5 MB')
    expect([page.button('跳过此版本'), page.button('稍后'), document.querySelector('[aria-label=关闭]')]).toEqual([
      undefined,
      undefined,
      null,
    ])
    page.button('退出应用')!.click()
    await flushPromises()
    expect(page.shell.calls.some((c) => c.member === 'core.invoke' && c.args[0] === 'wf_quit')).toBe(true)
  })

  it('offers a newer patch, and skipping it stores the version', async () => {
    const page = await openShellPage(reply({ ...RELEASE, version: '1.0.3' }))
    expect(page.dialog()?.textContent).toContain('发现新版本')
    page.button('跳过此版本')!.click()
    await flushPromises()
    expect(page.dialog()).toBeNull()
    expect(localStorage.getItem('wf-app-update-skip')).toBe('1.0.3')
  })

  it.each([
    ['an older release', reply({ ...RELEASE, version: '1.0.1' })],
    ['a refusal', reply({ code: 'NOT_FOUND', error: 'x' }, 404)],
    ['an undecodable body', () => ({ status: 200, body: undefined })],
  ])('shows nothing for %s', async (_case, answer) => {
    const page = await openShellPage(answer as ServiceAnswer)
    expect(page.dialog()).toBeNull()
  })

  it('opens the download on the service, or copies it when the browser cannot', async () => {
    const page = await openShellPage(reply({ ...RELEASE, latestUrl: '@evil.example/x' }), { reject: 'no browser' })
    page.button('去下载')!.click()
    await flushPromises()
    const opened = page.shell.calls.find((c) => c.member === 'opener.openUrl')
    expect(opened?.args[0]).toBe('http://127.0.0.1:5173/download/latest')
    expect(page.toast()).toMatchObject({ text: '浏览器打开失败——下载链接已复制，粘贴到浏览器即可', kind: 'info' })
    expect(page.dialog()).not.toBeNull()
  })
})
