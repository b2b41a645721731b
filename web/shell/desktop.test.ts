import { afterEach, describe, expect, it, vi } from 'vitest'
import { NOT_IN_SHELL } from './commands'
import { fakePageApi, type FakePageApiOptions } from './fake_page_api'
import { PAGE_API_GLOBAL } from './page_api'

// The bridge reads the object once, when it loads: each case loads a fresh copy.
async function loadBridge(options?: FakePageApiOptions) {
  vi.resetModules()
  const fake = options && fakePageApi(options)
  if (fake) Reflect.set(window, PAGE_API_GLOBAL, fake.api)
  return { bridge: await import('./desktop'), fake }
}

afterEach(() => {
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
})

describe('desktop bridge', () => {
  it('inside the shell: reports the window, shows it and calls through the object', async () => {
    const { bridge, fake } = await loadBridge({ label: 'notify', commands: { web_url: { value: 'http://s' } } })
    expect(bridge.inShell).toBe(true)
    expect(bridge.windowLabel()).toBe('notify')
    await bridge.showOwnWindow()
    expect(await bridge.invokeShell('web_url')).toBe('http://s')
    await bridge.emitShellTo('main', 'app://notif-nav', '/team')
    expect(fake?.calls.map((call) => call.member)).toEqual(['window.show', 'core.invoke', 'event.emitTo'])
  })

  it('does not fail when the window refuses to show', async () => {
    const { bridge } = await loadBridge({ members: { 'window.show': { reject: 'window not found' } } })
    await expect(bridge.showOwnWindow()).resolves.toBeUndefined()
  })

  it('in a plain browser: reports no window and rejects calls', async () => {
    const { bridge } = await loadBridge()
    expect(bridge.inShell).toBe(false)
    expect(bridge.windowLabel()).toBeUndefined()
    await expect(bridge.showOwnWindow()).resolves.toBeUndefined()
    await expect(bridge.invokeShell('web_url')).rejects.toBe(NOT_IN_SHELL)
    await expect(bridge.listenShell('app://win-focus', () => undefined)).rejects.toBe(NOT_IN_SHELL)
  })
})
