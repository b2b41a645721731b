import { afterEach, describe, expect, it, vi } from 'vitest'
import { NOT_IN_SHELL } from './commands'
import { fakePageApi, type FakePageApiOptions } from './fake_page_api'
import { PAGE_API_GLOBAL } from './page_api'
// Loaded once before any case, so that no case's time goes on its first transform;
// each case then loads its own fresh copy.
import './desktop'

// The bridge reads the object once, when it loads: each case loads a fresh copy.
async function loadBridge(options?: FakePageApiOptions) {
  vi.resetModules()
  const fake = options && fakePageApi(options)
  if (fake) Reflect.set(window, PAGE_API_GLOBAL, fake.api)
  const invoked = () => fake?.calls.filter((call) => call.member === 'core.invoke').map((call) => call.args) ?? []
  return { bridge: await import('./desktop'), fake, invoked }
}

afterEach(() => {
  vi.useRealTimers()
  vi.restoreAllMocks()
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
  document.body.innerHTML = ''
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

describe('wrappers of the shell commands', () => {
  it.each([
    { n: -3, count: 0 },
    { n: 4.9, count: 4 },
    { n: Number.NaN, count: 0 },
    { n: 12, count: 12 },
  ])('setTrayBadge($n) sends $count', async ({ n, count }) => {
    const { bridge: actions, invoked } = await loadBridge({})
    actions.setTrayBadge(n)
    expect(invoked()).toEqual([['set_tray_badge', { count }]])
  })

  it('setTrayRoom sends the room, or an empty code to clear it; failures stay quiet', async () => {
    const { bridge: actions, invoked } = await loadBridge({ commands: { set_tray_room: { reject: 'tray gone' } } })
    actions.setTrayRoom('中纪 · 生存', 'ABC123')
    actions.setTrayRoom('')
    expect(invoked()).toEqual([
      ['set_tray_room', { label: '中纪 · 生存', code: 'ABC123' }],
      ['set_tray_room', { label: '', code: '' }],
    ])
  })

  it.each([
    { case: 'conversation', view: undefined, answer: { value: null }, sent: { fid: 'ab-12', view: null }, result: true },
    { case: 'friends view', view: 'friends', answer: { value: null }, sent: { fid: '', view: 'friends' }, result: true },
    { case: 'refused', view: '', answer: { reject: 'bad fid' }, sent: { fid: 'ab-12', view: null }, result: false },
  ])('openChat: $case', async ({ view, answer, sent, result }) => {
    const { bridge: actions, invoked } = await loadBridge({ commands: { chat_open: answer } })
    await expect(actions.openChat(sent.fid, view)).resolves.toBe(result)
    expect(invoked()).toEqual([['chat_open', sent]])
  })

  it('outside the shell: openChat is false and the tray calls do nothing', async () => {
    const { bridge: actions } = await loadBridge()
    await expect(actions.openChat('ab-12')).resolves.toBe(false)
    expect(() => (actions.setTrayBadge(3), actions.setTrayRoom('x', 'ABC123'))).not.toThrow()
  })

  it.each([
    { url: 'mailto:a@b.c', inShell: true, result: false, opened: [] },
    { url: 'javascript:alert(1)', inShell: false, result: false, opened: [] },
    { url: 'HTTPS://wiki.example/x', inShell: true, result: true, opened: ['opener.openUrl'] },
    { url: 'http://wiki.example/x', inShell: false, result: true, opened: ['window.open'] },
  ])('openExternal($url), in the shell $inShell', async ({ url, inShell, result, opened }) => {
    const { bridge: actions, fake } = await loadBridge(inShell ? {} : undefined)
    const open = vi.spyOn(window, 'open').mockImplementation(() => null)
    vi.spyOn(console, 'warn').mockImplementation(() => undefined)
    await expect(actions.openExternal(url)).resolves.toBe(result)
    const used = [...(fake?.calls.map((call) => call.member) ?? []), ...open.mock.calls.map(() => 'window.open')]
    expect(used).toEqual(opened)
    if (opened[0] === 'window.open') expect(open).toHaveBeenCalledWith(url, '_blank', 'noopener')
  })

  it('openExternal reports a failing opener as false', async () => {
    const { bridge: actions } = await loadBridge({ members: { 'opener.openUrl': { reject: 'no browser' } } })
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined)
    await expect(actions.openExternal('https://x.example')).resolves.toBe(false)
    expect(warn).toHaveBeenCalledWith('[desktop] openExternal 失败：', 'https://x.example', 'no browser')
  })
})

describe('before quitting', () => {
  it.each([
    { case: 'quick goodbye', goodbyeMs: 200, quitAt: 200 },
    { case: 'slow goodbye', goodbyeMs: 5_000, quitAt: 1_500 },
    { case: 'failing goodbye', goodbyeMs: -1, quitAt: 0 },
  ])('$case: quits at $quitAt ms', async ({ goodbyeMs, quitAt }) => {
    vi.useFakeTimers()
    const { bridge: actions, fake, invoked } = await loadBridge({ commands: { wf_quit: { reject: 'already quitting' } } })
    actions.onBeforeQuit(() =>
      goodbyeMs < 0 ? Promise.reject(new Error('room gone')) : new Promise((resolve) => setTimeout(resolve, goodbyeMs)),
    )
    await vi.advanceTimersByTimeAsync(0)
    fake?.deliver('app://before-quit', null)
    if (quitAt > 0) {
      await vi.advanceTimersByTimeAsync(quitAt - 1)
      expect(invoked()).toEqual([])
    }
    await vi.advanceTimersByTimeAsync(1)
    expect(invoked()).toEqual([['wf_quit', {}]])
  })
})

describe('desktop guards', () => {
  function press(init: KeyboardEventInit) {
    const event = new KeyboardEvent('keydown', { ...init, cancelable: true })
    window.dispatchEvent(event)
    return event.defaultPrevented
  }

  it.each([
    { key: 'F5', ctrlKey: false, metaKey: false, held: true },
    { key: 'r', ctrlKey: true, metaKey: false, held: true },
    { key: 'P', ctrlKey: false, metaKey: true, held: true },
    { key: 'c', ctrlKey: true, metaKey: false, held: false },
    { key: 'r', ctrlKey: false, metaKey: false, held: false },
  ])('inside the shell, $key (ctrl $ctrlKey, command $metaKey) held back: $held', async ({ held, ...key }) => {
    const { bridge: actions } = await loadBridge({})
    actions.installDesktopGuards()
    expect(press(key)).toBe(held)
  })

  it('in a plain browser nothing is held back: no guard is installed', async () => {
    const { bridge: actions } = await loadBridge()
    const onWindow = vi.spyOn(window, 'addEventListener')
    const onDocument = vi.spyOn(document, 'addEventListener')
    actions.installDesktopGuards()
    expect([...onWindow.mock.calls, ...onDocument.mock.calls]).toEqual([])
  })

  it('page menus only in editable places; web links open outside, application links stay', async () => {
    const { bridge: actions, fake } = await loadBridge({})
    actions.installDesktopGuards()
    document.body.innerHTML = `
      <input id="field"><div contenteditable="true"><span id="editable">x</span></div><p id="text">x</p>
      <a id="web" href="https://wiki.example/relic"><span id="inside">wiki</span></a><a id="app" href="/team/ABC123">room</a>`
    const fire = (id: string, type: string) => {
      const event = new MouseEvent(type, { bubbles: true, cancelable: true })
      document.getElementById(id)?.dispatchEvent(event)
      return event.defaultPrevented
    }
    expect(['field', 'editable', 'text'].map((id) => fire(id, 'contextmenu'))).toEqual([false, false, true])
    expect(['inside', 'app'].map((id) => fire(id, 'click'))).toEqual([true, false])
    await vi.waitFor(() => expect(fake?.calls.map((call) => call.args)).toEqual([['https://wiki.example/relic']]))
  })
})
