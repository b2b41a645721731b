import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { fakeService, reply, type ServiceAnswer } from '../bridge/fake_service'
import UpdateNotice from './UpdateNotice.vue'

// Single quotes: the fake service sends every body as JSON text.
const INDEX = "<script type='module' src='/static/index-new.js'></script><link rel='stylesheet' href='/static/index-new.css'>"

function setVisibility(state: 'visible' | 'hidden') {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state })
  document.dispatchEvent(new Event('visibilitychange'))
}

async function openNotice(stamp: ServiceAnswer, answers: Record<string, ServiceAnswer> = {}) {
  const service = fakeService({
    'GET /build-stamp.json': stamp,
    'GET /': reply(INDEX),
    'GET /static/index-new.js': reply(''),
    'GET /static/index-new.css': reply(''),
    'GET /api/health': reply({ ok: true }),
    ...answers,
  })
  vi.stubGlobal('fetch', service.fetch)
  const reload = vi.fn()
  vi.spyOn(window.location, 'reload').mockImplementation(reload)
  const view = mount(UpdateNotice, { attachTo: document.body })
  await flushPromises()
  const stampFetches = () => service.callsTo('GET', '/build-stamp.json').length
  const dialog = () => document.querySelector('[role=dialog][aria-label=热修补丁就绪]')
  const progress = () => [...document.querySelectorAll('[data-test=hotfix-progress] p span')].map((span) => span.textContent).join(' ')
  return { service, view, reload, stampFetches, dialog, progress }
}

enableAutoUnmount(afterEach)
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] })
  setVisibility('visible')
})
afterEach(() => {
  vi.useRealTimers()
  vi.restoreAllMocks()
  vi.unstubAllGlobals()
})

describe('UpdateNotice', () => {
  it('shows nothing for its own build, and keeps polling past an unreachable stamp', async () => {
    const page = await openNotice(reply({ v: __BUILD_ID__, t: 1 }))
    expect([page.stampFetches(), page.dialog()]).toEqual([1, null])
    page.service.routes['GET /build-stamp.json'] = () => Promise.reject(new TypeError('Failed to fetch'))
    await vi.advanceTimersByTimeAsync(165_000)
    expect(page.stampFetches()).toBe(2)
    expect(page.dialog()).toBeNull()
    page.service.routes['GET /build-stamp.json'] = reply({ v: 'newbuild', t: 1 })
    await vi.advanceTimersByTimeAsync(165_000)
    expect(page.dialog()?.textContent).toContain('热修补丁已就绪')
  })

  it('fetches no stamp while hidden and checks at once on becoming visible', async () => {
    const page = await openNotice(reply({ v: __BUILD_ID__ }))
    setVisibility('hidden')
    await vi.advanceTimersByTimeAsync(400_000)
    expect(page.stampFetches()).toBe(1)
    setVisibility('visible')
    await flushPromises()
    expect(page.stampFetches()).toBe(2)
  })

  it('prefetches a new build once and, applied, reloads after the service answers', async () => {
    const page = await openNotice(reply({ v: 'newbuild', t: new Date(2026, 11, 18, 9, 5, 7).getTime() }))
    expect(page.dialog()?.textContent).toContain('2026/12/18 09:05:07')
    expect(page.service.sent()).toEqual(['GET /build-stamp.json', 'GET /', 'GET /static/index-new.js', 'GET /static/index-new.css'])
    const preReload = vi.fn()
    window.addEventListener('app:pre-reload', preReload)
    ;[...document.querySelectorAll('button')].find((b) => b.textContent?.trim() === '立即应用')!.click()
    await flushPromises()
    expect(page.dialog()).toBeNull()
    expect(page.progress()).toContain('正在应用更新 100%')
    expect(page.service.callsTo('GET', '/')).toHaveLength(1)
    expect(preReload).toHaveBeenCalledOnce()
    expect(page.reload).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(380)
    expect(page.reload).toHaveBeenCalledOnce()
    await vi.advanceTimersByTimeAsync(200_000)
    expect(page.reload).toHaveBeenCalledOnce()
    window.removeEventListener('app:pre-reload', preReload)
  })

  it('waits for the service, retrying every 2 s for at most 90 s', async () => {
    const page = await openNotice(reply({ v: 'newbuild' }), { 'GET /api/health': reply({}, 503) })
    ;[...document.querySelectorAll('button')].find((b) => b.textContent?.trim() === '立即应用')!.click()
    await flushPromises()
    expect(page.progress()).toContain('等待服务恢复 97%')
    await vi.advanceTimersByTimeAsync(10_000)
    expect(page.service.callsTo('GET', '/api/health').length).toBe(6)
    page.service.routes['GET /api/health'] = reply({ ok: true })
    await vi.advanceTimersByTimeAsync(2000)
    expect(page.progress()).toContain('正在应用更新 100%')
  })

  it('reloads after 110 s whatever hangs', async () => {
    const page = await openNotice(reply({ v: 'newbuild' }), { 'GET /': 'hold' })
    ;[...document.querySelectorAll('button')].find((b) => b.textContent?.trim() === '立即应用')!.click()
    await flushPromises()
    await vi.advanceTimersByTimeAsync(30_000)
    expect(page.progress()).toContain('正在下载补丁 90%')
    await vi.advanceTimersByTimeAsync(79_999)
    expect(page.reload).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(1)
    expect(page.reload).toHaveBeenCalledOnce()
  })
})
