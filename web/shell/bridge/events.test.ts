import { readFileSync } from 'node:fs'
import { resolve } from 'node:path'
import { describe, expect, it } from 'vitest'
import { NOT_IN_SHELL } from './commands'
import { SHELL_EVENTS, shellEvents } from './events'
import { fakePageApi } from './fake_page_api'
import type { ShellEvent } from './page_api'

// The names the shell emits, as its own header spells them.
function nativeEventNames(): string[] {
  const header = readFileSync(resolve(import.meta.dirname, '../../../config/shell_events.hpp'), 'utf8')
  return [...header.matchAll(/std::string_view \w+ = "([^"]+)"/g)].map((match) => match[1])
}

describe('shell events', () => {
  it('names the same events as the shell', () => {
    expect(Object.values(SHELL_EVENTS).sort()).toEqual(nativeEventNames().sort())
  })

  it('hands a listener the event and its payload, until it stops', async () => {
    const { api, deliver } = fakePageApi()
    const events = shellEvents(api.event)
    const heard: ShellEvent<unknown>[] = []
    const stop = await events.listen(SHELL_EVENTS.chatSwitch, (event) => heard.push(event))
    deliver(SHELL_EVENTS.chatSwitch, { fid: 'ab', view: null })
    deliver(SHELL_EVENTS.winFocus, true)
    await stop()
    deliver(SHELL_EVENTS.chatSwitch, { fid: 'cd', view: 'friends' })
    expect(heard).toEqual([{ event: 'chat-switch', payload: { fid: 'ab', view: null } }])
  })

  it('emits to every window or to one', async () => {
    const { api, calls } = fakePageApi()
    const events = shellEvents(api.event)
    await events.emit(SHELL_EVENTS.beforeQuit, null)
    await events.emitTo('main', SHELL_EVENTS.notifNav, '/friends')
    expect(calls).toEqual([
      { member: 'event.emit', args: ['app://before-quit', null] },
      { member: 'event.emitTo', args: ['main', 'app://notif-nav', '/friends'] },
    ])
  })

  it('rejects outside the shell', async () => {
    const events = shellEvents(undefined)
    await expect(events.listen(SHELL_EVENTS.winFocus, () => undefined)).rejects.toBe(NOT_IN_SHELL)
    await expect(events.emit(SHELL_EVENTS.beforeQuit, null)).rejects.toBe(NOT_IN_SHELL)
    await expect(events.emitTo('chat', SHELL_EVENTS.chatSwitch, { fid: '', view: null })).rejects.toBe(NOT_IN_SHELL)
  })
})
