import { readFileSync } from 'node:fs'
import { resolve } from 'node:path'
import { describe, expect, expectTypeOf, it } from 'vitest'
import { NOT_IN_SHELL, SHELL_COMMAND_NAMES, shellInvoker } from './commands'
import { fakePageApi } from './fake_page_api'

// The shell's own list, as the dispatcher reads it.
function nativeCommandNames(): string[] {
  const header = readFileSync(resolve(import.meta.dirname, '../../../config/command_names.hpp'), 'utf8')
  const list = /\bown\{([^}]*)\}/.exec(header)
  if (!list) throw new Error('no list of own commands in config/command_names.hpp')
  return [...list[1].matchAll(/"([^"]+)"/g)].map((match) => match[1])
}

describe('shell commands', () => {
  it("names the shell's own commands in the shell's order", () => {
    expect(SHELL_COMMAND_NAMES).toEqual(nativeCommandNames())
  })

  it.each([
    { name: 'no arguments', call: 'web_url' as const, args: undefined, sent: {}, answer: 'http://127.0.0.1:5173' },
    { name: 'named arguments', call: 'chat_is_open' as const, args: { fid: 'ab-12' }, sent: { fid: 'ab-12' }, answer: true },
  ])('passes $name to the page API and its answer back', async ({ call, args, sent, answer }) => {
    const { api, calls } = fakePageApi({ commands: { [call]: { value: answer } } })
    const invoke = shellInvoker(api.core) as (name: string, args?: object) => Promise<unknown>
    expect(await invoke(call, args)).toBe(answer)
    expect(calls).toEqual([{ member: 'core.invoke', args: [call, sent] }])
  })

  it('hands raw bytes back untouched and a rejection text unchanged', async () => {
    const png = new ArrayBuffer(8)
    const { api } = fakePageApi({ commands: { snip_take_image: { value: png }, chat_open: { reject: 'bad fid' } } })
    const invoke = shellInvoker(api.core)
    expect(await invoke('snip_take_image')).toBe(png)
    await expect(invoke('chat_open', { fid: 'x'.repeat(41), view: null })).rejects.toBe('bad fid')
  })

  it('rejects every call outside the shell', async () => {
    const invoke = shellInvoker(undefined)
    await expect(invoke('wf_quit')).rejects.toBe(NOT_IN_SHELL)
    await expect(invoke('set_tray_badge', { count: 1 })).rejects.toBe(NOT_IN_SHELL)
  })

  it('types arguments and answers per command', () => {
    const invoke = shellInvoker(undefined)
    const quiet = <T>(promise: Promise<T>) => (promise.catch(() => undefined), promise)
    expectTypeOf(quiet(invoke('snip_region'))).resolves.toEqualTypeOf<ArrayBuffer>()
    expectTypeOf(quiet(invoke('chat_is_open', { fid: '' }))).resolves.toEqualTypeOf<boolean>()
    expectTypeOf(quiet(invoke('web_url'))).resolves.toEqualTypeOf<string>()
    // @ts-expect-error a command with arguments needs them
    void quiet(invoke('notif_layout'))
    // @ts-expect-error a key of the wrong type
    void quiet(invoke('chat_set_topmost', { on: 1 }))
    // @ts-expect-error a command without arguments takes none
    void quiet(invoke('wf_quit', { now: true }))
  })
})
