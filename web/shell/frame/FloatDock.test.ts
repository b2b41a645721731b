import { enableAutoUnmount, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, expect, it } from 'vitest'
import { useAppDialogs } from '../dialogs/dialogs_store'
import FloatDock from './FloatDock.vue'

enableAutoUnmount(afterEach)
beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
})

it('flips between a fixed dark and light theme', async () => {
  const dock = mount(FloatDock)
  const flip = () => dock.get('[data-test=theme-flip]')
  const before = flip().attributes('aria-label')
  await flip().trigger('click')
  const after = flip().attributes('aria-label')
  expect([before, after].sort()).toEqual(['切换浅色主题', '切换深色主题'])
  expect(document.documentElement.getAttribute('data-theme')).toBe(after === '切换浅色主题' ? 'dark' : 'light')
  expect(localStorage.getItem('wf-theme')).toBe(document.documentElement.getAttribute('data-theme'))
  await flip().trigger('click')
  expect(flip().attributes('aria-label')).toBe(before)
})

it('toggles the feedback and settings dialogs', async () => {
  const dock = mount(FloatDock)
  const dialogs = useAppDialogs()
  await dock.get('[aria-label=提交意见反馈]').trigger('click')
  expect([dialogs.feedbackOpen, dialogs.settingsOpen]).toEqual([true, false])
  await dock.get('[aria-label=提交意见反馈]').trigger('click')
  await dock.get('[aria-label=软件设置]').trigger('click')
  expect([dialogs.feedbackOpen, dialogs.settingsOpen]).toEqual([false, true])
})
