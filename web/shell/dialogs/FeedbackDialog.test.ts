import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useAuthStore, type AuthUser } from '../../account/auth'
import { fakeService, reply, type ServiceAnswer } from '../bridge/fake_service'
import { resetToast, useToastState } from '../kit/toast'
import FeedbackDialog from './FeedbackDialog.vue'

const JPEG = 'data:image/jpeg;base64,/9j/AAAA'

vi.mock('./feedback_form', async (original) => ({
  ...(await original<typeof import('./feedback_form')>()),
  // The page's canvas is not there to draw on: every picture becomes the same small JPEG.
  screenshotDataUrl: () => Promise.resolve(JPEG),
}))

async function openDialog(answers: Record<string, ServiceAnswer> = {}, signedIn = true) {
  const service = fakeService({ 'POST /api/feedback': reply({ ok: true }), ...answers })
  vi.stubGlobal('fetch', service.fetch)
  if (signedIn) useAuthStore().user = { id: '1', username: 'Pilot' } as AuthUser
  const view = mount(FeedbackDialog, { props: { open: true }, attachTo: document.body })
  await flushPromises()
  const text = () => document.querySelector<HTMLTextAreaElement>('[data-test=feedback-text]')!
  const submit = () => [...document.querySelectorAll('button')].find((button) => button.textContent?.trim() === '提交反馈')!
  const type = async (value: string) => {
    text().value = value
    text().dispatchEvent(new Event('input'))
    await flushPromises()
  }
  const attach = async () => {
    const file = document.querySelector<HTMLInputElement>('[data-test=feedback-file]')!
    Object.defineProperty(file, 'files', { value: [new File(['x'], 'shot.png', { type: 'image/png' })], configurable: true })
    file.dispatchEvent(new Event('change'))
    await flushPromises()
  }
  return {
    service,
    view,
    text,
    submit,
    type,
    attach,
    toast: useToastState(),
    sent: () => service.callsTo('POST', '/api/feedback').map((call) => call.body),
  }
}

enableAutoUnmount(afterEach)

beforeEach(() => setActivePinia(createPinia()))

afterEach(() => {
  resetToast()
  vi.unstubAllGlobals()
  document.body.innerHTML = ''
})

describe('the text', () => {
  it.each([
    ['四个字啊   ', true, '4/500'],
    ['  五个字啊啊 ', false, '5/500'],
  ])('%j: the button disabled %s, the counter %s', async (value, disabled, counter) => {
    const page = await openDialog()
    await page.type(value)
    expect(page.submit().disabled).toBe(disabled)
    expect(document.querySelector('[data-test=feedback-count]')?.textContent).toBe(counter)
  })
})

describe('sending', () => {
  it('sends kind, trimmed text and the picture, then resets and closes', async () => {
    const page = await openDialog()
    document.querySelector<HTMLInputElement>('input[value=idea]')!.click()
    await page.type('  希望加个夜间模式 ')
    await page.attach()
    expect(document.querySelector('[data-test=feedback-image]')?.textContent).toContain('已附截图（0KB）')
    page.submit().click()
    await flushPromises()
    expect(page.sent()).toEqual([{ kind: 'idea', content: '希望加个夜间模式', image: JPEG }])
    expect([page.toast.text, page.toast.kind]).toEqual(['已收到，感谢反馈', 'success'])
    expect(page.view.emitted('close')).toHaveLength(1)
    expect(page.text().value).toBe('')
    expect(document.querySelector<HTMLInputElement>('input[value=bug]')!.checked).toBe(true)
  })

  it('leaves the image out when none is attached', async () => {
    const page = await openDialog()
    await page.type('按钮点不动了')
    page.submit().click()
    await flushPromises()
    expect(page.sent()).toEqual([{ kind: 'bug', content: '按钮点不动了' }])
  })

  it('signed out: asks to sign in and sends nothing', async () => {
    const page = await openDialog({}, false)
    await page.type('按钮点不动了')
    page.submit().click()
    await flushPromises()
    expect(page.sent()).toEqual([])
    expect([page.toast.text, page.toast.kind]).toEqual(['请先登录再提交反馈', 'info'])
  })

  it('a refusal shows the service message', async () => {
    const page = await openDialog({ 'POST /api/feedback': reply({ code: 'PAYLOAD_TOO_LARGE', error: '请求体过大' }, 413) })
    await page.type('按钮点不动了')
    page.submit().click()
    await flushPromises()
    expect([page.toast.text, page.toast.kind]).toEqual(['请求体过大', 'error'])
    expect(page.view.emitted('close')).toBeUndefined()
  })
})

it('closing and opening again keeps the text but not the picture', async () => {
  const page = await openDialog()
  await page.type('按钮点不动了')
  await page.attach()
  await page.view.setProps({ open: false })
  await page.view.setProps({ open: true })
  await flushPromises()
  expect(page.text().value).toBe('按钮点不动了')
  expect(document.querySelector('[data-test=feedback-image]')).toBeNull()
  expect(document.activeElement).toBe(page.text())
})
