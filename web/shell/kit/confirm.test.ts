import { afterEach, describe, expect, it } from 'vitest'
import { confirm, html, resetConfirm, settleConfirm, useConfirmState } from './confirm'

const HOSTILE = '<img src=x onerror=alert(1)>'

afterEach(resetConfirm)

describe('confirm', () => {
  it('a reset answers an open dialog "no" and leaves none', async () => {
    const asked = confirm('解散房间？', '确定吗', { okText: '解散', danger: true })
    resetConfirm()
    await expect(asked).resolves.toBe(false)
    expect(useConfirmState()).toMatchObject({ open: false, title: '', html: '', okText: '确认', danger: false, resolve: undefined })
  })

  it('a second confirmation settles the first with false', async () => {
    const first = confirm('移除好友？')
    const second = confirm('退出房间？', '', { okText: '退出', danger: true })
    await expect(first).resolves.toBe(false)
    expect(useConfirmState()).toMatchObject({ open: true, title: '退出房间？', okText: '退出', cancelText: '取消', danger: true })
    settleConfirm(true)
    await expect(second).resolves.toBe(true)
    expect(useConfirmState().open).toBe(false)
  })

  it.each([
    { case: 'text body', body: `确定拉黑「${HOSTILE}」吗？`, shown: '确定拉黑「&lt;img src=x onerror=alert(1)&gt;」吗？' },
    {
      case: 'marked body',
      body: html`确定拉黑<b>「${HOSTILE}」</b>吗？`,
      shown: '确定拉黑<b>「&lt;img src=x onerror=alert(1)&gt;」</b>吗？',
    },
    { case: 'marked body with values', body: html`${1}<br>${'a&b'}`, shown: '1<br>a&amp;b' },
  ])('$case: a name with markup stays text', ({ body, shown }) => {
    void confirm('拉黑', body)
    expect(useConfirmState().html).toBe(shown)
    const rendered = document.createElement('div')
    rendered.innerHTML = useConfirmState().html
    expect(rendered.querySelector('img')).toBeNull()
    settleConfirm(false)
  })
})
