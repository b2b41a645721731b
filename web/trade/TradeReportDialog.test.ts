import { flushPromises, mount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import REFUSED from '../../tests/wire/social_report_pending.json'
import REPORTED from '../../tests/wire/social_report.json'
import { fakeService, reply, type FakeService } from '../shell/bridge/fake_service'
import { resetToast, useToastState } from '../shell/kit/toast'
import { testCatalog, testOrder } from './trade_test_catalog'
import { MAX_REPORT_DETAIL, orderReportTarget } from './trade_report'
import TradeReportDialog from './TradeReportDialog.vue'

let service: FakeService

function openDialog(answer = reply(REPORTED)) {
  service = fakeService({ 'POST /api/team/reports': answer })
  vi.stubGlobal('fetch', service.fetch)
  return mount(TradeReportDialog, { props: { target: orderReportTarget(testOrder()), catalog: testCatalog() }, attachTo: document.body })
}
const field = (selector: string) => document.querySelector(`[data-test=${selector}]`) as HTMLElement
async function type(text: string) {
  const area = field('trade-report-text') as HTMLTextAreaElement
  area.value = text
  area.dispatchEvent(new Event('input'))
  await flushPromises()
}
async function submit() {
  field('trade-report-submit').click()
  await flushPromises()
}

beforeEach(() => resetToast())
afterEach(() => {
  document.body.innerHTML = ''
  vi.unstubAllGlobals()
})

describe('market report dialog', () => {
  it('names the owner and the order', () => {
    openDialog()
    expect(document.body.textContent).toContain('举报 · 卖家甲')
    expect(document.body.textContent).toContain('举报挂单：盲怒 ×5')
  })

  it.each(['ab', '  ab  ', ''])('refuses %j before any request', async (text) => {
    openDialog()
    await type(text)
    await submit()
    expect(field('trade-report-error').textContent).toBe('举报说明至少写 3 个字')
    expect(service.calls).toEqual([])
  })

  it('sends the owner, the reason and the detail with its context, then closes with a toast', async () => {
    const view = openDialog()
    ;(field('trade-report-category') as HTMLSelectElement).value = 'spam_ads'
    field('trade-report-category').dispatchEvent(new Event('change'))
    await type(' 一直刷屏 ')
    await submit()
    expect(service.callsTo('POST', '/api/team/reports').map((call) => call.body)).toEqual([
      { targetId: '1', category: 'spam_ads', detail: '【集市挂单 7】blind_rage ×5 · 一直刷屏' },
    ])
    expect(useToastState().text).toBe('举报已提交，管理员会尽快处理')
    expect(view.emitted('close')).toHaveLength(1)
  })

  it('cuts a long text so the whole detail fits, and says so under the field', async () => {
    openDialog()
    await type('长'.repeat(MAX_REPORT_DETAIL))
    expect(field('trade-report-room').textContent).toMatch(/说明最多 476 字，提交时将截去超出的 24 字/)
    await submit()
    const [sent] = service.callsTo('POST', '/api/team/reports')
    expect(Array.from((sent.body as { detail: string }).detail)).toHaveLength(MAX_REPORT_DETAIL)
  })

  it('keeps a refusal in the dialog', async () => {
    const view = openDialog(reply(REFUSED, 409))
    await type('收钱不给货')
    await submit()
    expect(field('trade-report-error').textContent).toBe(REFUSED.error)
    expect(view.emitted('close')).toBeUndefined()
  })
})
