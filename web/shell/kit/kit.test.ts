import { mount } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import { countBadge } from '../format/count_badge'
import { committedValue, stepBy } from './stepper'
import WfDialog from './WfDialog.vue'
import WfStepper from './WfStepper.vue'
import WfSwitch from './WfSwitch.vue'

afterEach(() => {
  document.body.innerHTML = ''
})

describe('WfStepper', () => {
  it.each([
    ['1a2', 0, 100, 12],
    ['abc', 0, 100, 0],
    ['abc', 5, 100, 5],
    ['', 3, 10, 3],
    ['1-2', 4, 100, 4],
    ['-7', -5, 5, -5],
    ['250', 0, 100, 100],
    [' 4 2 ', 0, 100, 42],
  ])('commits %j within [%i, %i] as %i', (text, min, max, expected) => {
    expect(committedValue(text, min, max)).toBe(expected)
  })

  it.each([
    [3, 1, 0, 10, 4],
    [10, 1, 0, 10, 10],
    [0, -1, 0, 10, 0],
    ['' as const, 1, 0, 10, 1],
    [-3, 1, 0, 10, 0],
  ])('steps %j by %i within [%i, %i] to %i', (value, delta, min, max, expected) => {
    expect(stepBy(value, delta, min, max)).toBe(expected)
  })

  it('disables 增加 at its maximum and emits a committed edit clamped', async () => {
    const stepper = mount(WfStepper, { props: { modelValue: 5, min: 1, max: 5 } })
    expect(stepper.get('[aria-label="增加"]').attributes('disabled')).toBeDefined()
    expect(stepper.get('[aria-label="减少"]').attributes('disabled')).toBeUndefined()
    await stepper.get('[aria-label="减少"]').trigger('click')
    const field = stepper.get('[aria-label="数量"]')
    await field.setValue('1a2')
    expect(stepper.emitted('update:modelValue')).toEqual([[4], [5]])
    expect((field.element as HTMLInputElement).value).toBe('5')
  })
})

describe('WfDialog', () => {
  it.each([
    [true, 2],
    [false, 0],
  ])('closable %s: Escape and an overlay press emit close %i times in all', async (closable, closes) => {
    const dialog = mount(WfDialog, { props: { open: true, title: '标题', closable }, attachTo: document.body })
    await dialog.vm.$nextTick()
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))
    document.querySelector('.wf-dialog-overlay')?.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))
    // A press inside the panel is no press on the overlay.
    document.querySelector('.wf-dialog')?.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))
    expect(dialog.emitted('close')?.length ?? 0).toBe(closes)
    expect(document.querySelector('[aria-label="关闭"]') !== null).toBe(closable)
    dialog.unmount()
  })

  it('moves the focus in on opening, keeps Tab inside and gives the focus back on closing', async () => {
    const opener = document.createElement('button')
    document.body.append(opener)
    opener.focus()
    const dialog = mount(WfDialog, {
      props: { open: false, title: '标题' },
      slots: { default: '<input id="first" /><button id="last">好</button>' },
      attachTo: document.body,
    })
    await dialog.setProps({ open: true })
    await dialog.vm.$nextTick()
    const title = document.querySelector('.wf-dialog__title')
    expect(title?.id).toMatch(/^wf-dialog-title-[0-9a-z]{7}$/)
    expect(document.querySelector('.wf-dialog')?.getAttribute('aria-labelledby')).toBe(title?.id)
    expect(document.activeElement?.id).toBe('first')
    expect(document.body.style.overflow).toBe('hidden')

    document.getElementById('last')?.focus()
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Tab', cancelable: true }))
    expect(document.activeElement?.getAttribute('aria-label')).toBe('关闭')

    await dialog.setProps({ open: false })
    expect(document.activeElement).toBe(opener)
    expect(document.body.style.overflow).toBe('')
    dialog.unmount()
  })
})

describe('WfSwitch', () => {
  it.each([
    [false, false, [[true]]],
    [true, false, [[false]]],
    [true, true, undefined],
  ])('checked %s, disabled %s: a click emits %j', async (modelValue, disabled, emitted) => {
    const toggle = mount(WfSwitch, { props: { modelValue, disabled, label: '提示音' } })
    expect(toggle.get('[role="switch"]').attributes('aria-checked')).toBe(String(modelValue))
    expect(toggle.get('[role="switch"]').attributes('aria-label')).toBe('提示音')
    await toggle.get('button').trigger('click')
    expect(toggle.emitted('update:modelValue')).toEqual(emitted)
  })
})

describe('count badge', () => {
  it.each([
    [1, '1'],
    [99, '99'],
    [100, '99+'],
  ])('%i reads %s', (count, text) => {
    expect(countBadge(count)).toBe(text)
  })
})
