import { mount } from '@vue/test-utils'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { resetToast, showToast, useToastState } from './toast'
import WfToast from './WfToast.vue'

afterEach(() => {
  resetToast()
  vi.useRealTimers()
})

describe('WfToast', () => {
  it('a reset hides the toast and stops its timer', () => {
    vi.useFakeTimers()
    showToast('已复制', 'success')
    resetToast()
    expect(useToastState()).toEqual({ text: '', kind: 'info', visible: false })
    showToast('第二条', 'info', 100_000)
    vi.advanceTimersByTime(3_000)
    expect(useToastState().visible).toBe(true)
  })

  it('shows the one toast in the body as a polite status with its kind', async () => {
    const wrapper = mount(WfToast, { attachTo: document.body })
    showToast('<b>保存失败</b>', 'error')
    await nextTick()
    const shown = document.body.querySelector('[role="status"]')
    expect(shown?.getAttribute('aria-live')).toBe('polite')
    expect(shown?.classList.contains('wf-toast--error')).toBe(true)
    expect(shown?.textContent).toContain('<b>保存失败</b>')
    expect(shown?.querySelector('b')).toBeNull()
    wrapper.unmount()
  })
})
