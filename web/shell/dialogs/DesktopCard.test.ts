import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { fakePageApi, type FakeAnswer } from '../bridge/fake_page_api'
import { PAGE_API_GLOBAL } from '../bridge/page_api'
// Loaded once before any case, so that no case's time goes on its first transform; each case
// then loads its own fresh copy with the shell in place.
import './DesktopCard.vue'

async function cardInShell(members: Record<string, FakeAnswer> = {}) {
  vi.resetModules()
  const shell = fakePageApi({ members: { 'autostart.isEnabled': { value: false }, ...members } })
  Reflect.set(window, PAGE_API_GLOBAL, shell.api)
  setActivePinia(createPinia())
  const { useToastState } = await import('../kit/toast')
  const { default: DesktopCard } = await import('./DesktopCard.vue')
  const card = mount(DesktopCard, { attachTo: document.body })
  await flushPromises()
  const autostart = () => card.get('[data-test=autostart]')
  return {
    shell,
    card,
    autostart,
    toast: useToastState(),
    called: (member: string) => shell.calls.filter((call) => call.member === member),
  }
}

afterEach(() => {
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
  localStorage.clear()
  document.body.innerHTML = ''
})

describe('start with the desktop session', () => {
  it('switching on enables, reads the state again and says so', async () => {
    const page = await cardInShell()
    expect(page.autostart().attributes('aria-checked')).toBe('false')
    page.shell.api.autostart.isEnabled = () => Promise.resolve(true)
    await page.autostart().trigger('click')
    await flushPromises()
    expect(page.called('autostart.enable')).toHaveLength(1)
    expect(page.autostart().attributes('aria-checked')).toBe('true')
    expect([page.toast.text, page.toast.kind]).toEqual(['已开启开机自启', 'success'])
  })

  it('a failure shows its message and leaves the switch', async () => {
    const page = await cardInShell({ 'autostart.enable': { reject: '无法写入自启动项' } })
    await page.autostart().trigger('click')
    await flushPromises()
    expect(page.autostart().attributes('aria-checked')).toBe('false')
    expect([page.toast.text, page.toast.kind]).toEqual(['无法写入自启动项', 'error'])
  })

  it('ignores a second switch while the first is in flight', async () => {
    const page = await cardInShell({ 'autostart.enable': 'hold' })
    await page.autostart().trigger('click')
    await page.autostart().trigger('click')
    expect(page.called('autostart.enable')).toHaveLength(1)
    expect(page.autostart().attributes('disabled')).toBeDefined()
  })
})

describe('the close button', () => {
  it.each([
    ['', null],
    ['tray', 'tray'],
    ['quit', 'quit'],
  ])('choosing %j leaves wf_close_action %s', async (choice, stored) => {
    localStorage.setItem('wf_close_action', 'tray')
    const page = await cardInShell()
    await page.card.get('[data-test=close-action]').setValue(choice)
    expect(localStorage.getItem('wf_close_action')).toBe(stored)
    expect(page.toast.text).toBe('关闭行为已更新')
  })
})

it('"打开目录" reveals the log folder', async () => {
  const page = await cardInShell({ 'path.appLogDir': { value: '/home/pilot/.local/share/com.corvel.lab/logs' } })
  const open = page.card.findAll('button').find((button) => button.text() === '打开目录')!
  await open.trigger('click')
  await flushPromises()
  expect(page.called('opener.revealItemInDir').map((call) => call.args)).toEqual([['/home/pilot/.local/share/com.corvel.lab/logs']])
})

it('texts name this desktop, not another system', async () => {
  const page = await cardInShell()
  expect(page.card.text()).not.toContain('Windows')
  expect(page.card.text()).toContain('登录桌面后自动在托盘启动')
})
