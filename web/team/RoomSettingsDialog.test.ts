import { DOMWrapper, flushPromises } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import { member, openRoomPage, stateOf, useRoomPageCases } from './room_test_support'
import type { Room } from './room_types'
// Loaded once before any case, so that no case's time goes on its first transform.
import './TeamRoom.vue'

const ROOM = '/api/team/rooms/ABC123'
const KEY = 'wf-room-password:ABC123'

async function openSettings(room: Partial<Room>, answers: Record<string, ServiceAnswer> = {}, opener = '[data-test=room-settings]') {
  const page = await openRoomPage('/team/ABC123', {
    [`GET ${ROOM}`]: reply(stateOf(room, [member('1', { relic: '古纪 A1' }), member('2')])),
    [`POST ${ROOM}/settings`]: reply(stateOf(room)),
    ...answers,
  })
  // The dialog lives in the body, outside the page's own element.
  const doc = new DOMWrapper(document.body)
  await doc.get(opener).trigger('click')
  const dialog = () => doc.find('[role=dialog]')
  const button = (text: string) =>
    dialog()
      .findAll('button')
      .find((b) => b.text() === text) as DOMWrapper<HTMLButtonElement>
  const save = async () => {
    await doc.get('[data-test=settings-save]').trigger('click')
    await flushPromises()
  }
  const sent = () => page.requests('POST', `${ROOM}/settings`).map((call) => call.body)
  return { ...page, doc, dialog, button, save, sent }
}

useRoomPageCases()

const base = { name: '光辉车', isPublic: true, joinLocked: false, friendBypass: false }

describe('the room settings dialog', () => {
  it('only the host has the button', async () => {
    const page = await openRoomPage('/team/ABC123', { [`GET ${ROOM}`]: reply(stateOf({ hostUserId: '2' }, [member('1'), member('2')])) })
    expect(page.view.find('[data-test=room-settings]').exists()).toBe(false)
  })

  it('a custom room opens on its type; a preset era saves it as a starchart room and closes', async () => {
    const page = await openSettings({ kind: 'custom', era: '三傻', isPublic: true })
    expect(page.doc.get<HTMLInputElement>('[data-test=settings-custom-era]').element.value).toBe('三傻')
    await page.button('前纪').trigger('click')
    expect(page.doc.find('[data-test=settings-custom-era]').exists()).toBe(false)
    await page.save()
    expect(page.sent()).toEqual([{ ...base, era: '前纪', kind: 'starchart' }])
    expect(page.toasts.text).toBe('设置已保存')
    expect(page.dialog().exists()).toBe(false)
  })

  it("the control bar's custom button opens on an empty custom type, which must be filled", async () => {
    const page = await openSettings({ kind: 'storm', era: '安魂', isPublic: true }, {}, '[data-test=era-custom]')
    const custom = page.doc.get<HTMLInputElement>('[data-test=settings-custom-era]')
    expect(custom.element.value).toBe('')
    await page.save()
    expect(page.doc.get('[data-test=settings-error]').text()).toBe('请输入自定义类型')
    await custom.setValue('钢铁')
    await page.save()
    expect(page.sent()).toEqual([{ ...base, era: '钢铁', kind: 'custom' }])
  })

  it('while a round runs the era is fixed, but the rest is saved with the era unchanged', async () => {
    const page = await openSettings({ era: '中纪', roundState: 'running', roundNumber: 1, isPublic: true })
    expect(page.dialog().text()).toContain('本轮进行中，不能切换')
    expect(page.button('古纪').element.disabled).toBe(true)
    expect(page.doc.get<HTMLButtonElement>('[data-test=settings-custom]').element.disabled).toBe(true)
    await page.doc.get('[data-test=settings-name]').setValue('夜车')
    await page.save()
    expect(page.sent()).toEqual([{ ...base, name: '夜车', era: '中纪', kind: 'starchart' }])
  })

  it.each([
    { case: 'untouched', steps: [], password: undefined, remembered: 'OLD1' },
    { case: 'removed', steps: ['移除'], password: '', remembered: null },
    { case: 'changed', steps: ['修改', 'type', '确定'], password: 'abC1', remembered: 'abC1' },
    { case: 'typed and saved while editing', steps: ['修改', 'type'], password: 'abC1', remembered: 'abC1' },
    { case: 'changed, then cancelled', steps: ['修改', 'type', '取消'], password: undefined, remembered: 'OLD1' },
  ])('a password $case', async ({ steps, password, remembered }) => {
    const page = await openSettings({ hasPassword: true, isPublic: true })
    sessionStorage.setItem(KEY, 'OLD1')
    expect(page.doc.get('[data-test=settings-password-note]').text()).toBe('已设置')
    for (const step of steps) {
      if (step !== 'type') await page.button(step).trigger('click')
      else {
        // Only letters and digits are kept, in their order.
        const field = page.doc.get<HTMLInputElement>('[data-test=settings-password]')
        await field.setValue('a-b 中C1')
        expect(field.element.value).toBe('abC1')
      }
    }
    await page.save()
    const body = page.sent()[0] as Record<string, unknown>
    expect(body.password).toBe(password)
    expect('password' in body).toBe(password !== undefined)
    expect(sessionStorage.getItem(KEY)).toBe(remembered)
  })

  it('a removed password shows its note; a wrong one is refused and nothing is sent', async () => {
    const page = await openSettings({ hasPassword: true, isPublic: true })
    await page.button('移除').trigger('click')
    expect(page.doc.get('[data-test=settings-password-note]').text()).toBe('保存后删除密码')
    await page.button('设置').trigger('click')
    await page.button('确定').trigger('click')
    expect(page.doc.get('[data-test=settings-error]').text()).toBe('密码需为 1-12 位字母或数字，不支持中文')
    await page.save()
    expect(page.sent()).toEqual([])
  })

  it('"生成" fills six letters or digits, which "确定" takes', async () => {
    const page = await openSettings({ hasPassword: false, isPublic: true })
    await page.button('设置').trigger('click')
    await page.button('生成').trigger('click')
    const made = page.doc.get<HTMLInputElement>('[data-test=settings-password]').element.value
    expect(made).toMatch(/^[0-9A-Z]{6}$/)
    await page.doc.get('[data-test=settings-password]').trigger('keydown', { key: 'Enter' })
    expect(page.doc.get('[data-test=settings-password-note]').text()).toBe('保存后更新密码')
  })

  it('a refused save keeps the dialog open and toasts the reason', async () => {
    const page = await openSettings(
      { isPublic: true },
      { [`POST ${ROOM}/settings`]: reply({ code: 'ROOM_HOST_ONLY', error: '只有房主可以这样做' }, 409) },
    )
    await page.save()
    expect(page.toasts.text).toBe('只有房主可以这样做')
    expect(page.dialog().exists()).toBe(true)
  })
})
