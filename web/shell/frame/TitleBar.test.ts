import { mount } from '@vue/test-utils'
import { createPinia } from 'pinia'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { fakePageApi } from '../bridge/fake_page_api'
import { PAGE_API_GLOBAL } from '../bridge/page_api'
// Loaded once before any case, so that no case's time goes on its first transform;
// each case then loads its own fresh copy.
import './TitleBar.vue'

// The title bar exists only in the shell: each case loads it over a fresh stand-in.
async function titleBar(alwaysOnTop = false) {
  vi.resetModules()
  const fake = fakePageApi({ members: { 'window.isAlwaysOnTop': { value: alwaysOnTop } } })
  Reflect.set(window, PAGE_API_GLOBAL, fake.api)
  const { default: TitleBar } = await import('./TitleBar.vue')
  const bar = mount(TitleBar, { global: { plugins: [createPinia()] }, attachTo: document.body })
  await vi.waitFor(() => expect(fake.calls.map((call) => call.member)).toContain('window.isAlwaysOnTop'))
  fake.calls.length = 0
  return { bar, fake }
}

const members = (fake: ReturnType<typeof fakePageApi>) => fake.calls.map((call) => [call.member, ...call.args])

afterEach(() => {
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
  localStorage.clear()
  document.body.innerHTML = ''
})

describe('title bar', () => {
  it.each([
    ['tray', [['window.close']]],
    ['quit', [['event.emit', 'app://before-quit', null]]],
  ])('close with the stored choice %s acts without asking', async (stored, calls) => {
    localStorage.setItem('wf_close_action', stored)
    const { bar, fake } = await titleBar()
    await bar.get('[aria-label="关闭"]').trigger('click')
    await vi.waitFor(() => expect(members(fake)).toEqual(calls))
    expect(document.querySelector('.close-dialog')).toBeNull()
  })

  it.each([
    [true, '退出应用', 'quit', [['event.emit', 'app://before-quit', null]]],
    [false, '最小化到托盘', null, [['window.close']]],
  ])('asks when nothing is stored; remember=%s with %s stores %j', async (remember, option, stored, calls) => {
    localStorage.setItem('wf_close_action', 'bogus')
    const { bar, fake } = await titleBar()
    await bar.get('[aria-label="关闭"]').trigger('click')
    expect(document.querySelector('.wf-dialog__title')?.textContent).toBe('关闭青梧工坊')
    expect(document.querySelector('.wf-dialog__close')?.getAttribute('aria-label')).toBe('取消')
    if (remember) (document.querySelector('.close-dialog__remember input') as HTMLInputElement).click()
    const choice = [...document.querySelectorAll<HTMLButtonElement>('.close-dialog__option')].find((b) => b.textContent?.includes(option))
    choice!.click()
    await vi.waitFor(() => expect(members(fake)).toEqual(calls))
    expect(localStorage.getItem('wf_close_action')).toBe(stored ?? 'bogus')
    await bar.vm.$nextTick()
    expect(document.querySelector('.close-dialog')).toBeNull()
  })

  it('pins by reading the window again and setting the opposite', async () => {
    const { bar, fake } = await titleBar(true)
    expect(bar.get('[aria-pressed]').attributes('aria-label')).toBe('取消置顶')
    await bar.get('[aria-pressed]').trigger('click')
    await vi.waitFor(() => expect(members(fake)).toEqual([['window.isAlwaysOnTop'], ['window.setAlwaysOnTop', false]]))
    await vi.waitFor(() => expect(bar.get('[aria-pressed]').attributes('aria-pressed')).toBe('false'))
  })
})
