import { afterEach, describe, expect, it, vi } from 'vitest'
import { fakePageApi, type FakePageApi } from '../bridge/fake_page_api'
import { PAGE_API_GLOBAL } from '../bridge/page_api'
// Loaded once before any case, so that no case's time goes on its first transform;
// each case then loads its own fresh copy.
import './clipboard'

async function loadClipboard(browserWrite: () => Promise<void>, shell?: FakePageApi) {
  vi.resetModules()
  vi.spyOn(navigator.clipboard, 'writeText').mockImplementation(browserWrite)
  if (shell) Reflect.set(window, PAGE_API_GLOBAL, shell.api)
  return import('./clipboard')
}

afterEach(() => {
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
  vi.restoreAllMocks()
})

describe('copyText', () => {
  it('empty text is not copied and touches no clipboard', async () => {
    const write = vi.fn(() => Promise.resolve())
    const { copyText } = await loadClipboard(write)
    await expect(copyText('')).resolves.toBe(false)
    expect(write).not.toHaveBeenCalled()
  })

  it('the browser clipboard first', async () => {
    const shell = fakePageApi()
    const { copyText } = await loadClipboard(() => Promise.resolve(), shell)
    await expect(copyText('ABC123')).resolves.toBe(true)
    expect(shell.calls).toEqual([])
  })

  it('the shell clipboard when the browser refuses', async () => {
    const shell = fakePageApi()
    const { copyText } = await loadClipboard(() => Promise.reject(new Error('NotAllowedError')), shell)
    await expect(copyText(123456)).resolves.toBe(true)
    expect(shell.calls).toEqual([{ member: 'clipboardManager.writeText', args: ['123456'] }])
  })

  it('the copy command last, its answer the result', async () => {
    const shell = fakePageApi({ members: { 'clipboardManager.writeText': { reject: 'clipboard busy' } } })
    const { copyText } = await loadClipboard(() => Promise.reject(new Error('NotAllowedError')), shell)
    const command = vi.fn(() => false)
    document.execCommand = command
    await expect(copyText('x')).resolves.toBe(false)
    expect(command).toHaveBeenCalledWith('copy')
    expect(document.querySelector('textarea')).toBeNull()
  })
})
