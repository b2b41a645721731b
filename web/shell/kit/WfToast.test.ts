import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import { showToast } from './toast'
import WfToast from './WfToast.vue'

describe('WfToast', () => {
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
