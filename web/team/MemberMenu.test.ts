import { flushPromises, mount } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import MemberMenu from './MemberMenu.vue'
import { member } from './room_test_support'

const base = { open: true, x: 10, y: 10, canKick: false, canMute: false, muted: false, canRate: false, rated: null, reported: false }

async function opened(props: Partial<InstanceType<typeof MemberMenu>['$props']> = {}) {
  const view = mount(MemberMenu, {
    props: { ...base, member: member('2', { name: '卡门', creditBadge: 'fair' }), ...props },
    attachTo: document.body,
  })
  await flushPromises()
  const menu = () => document.querySelector('[data-test=member-menu]') as HTMLElement | null
  return { view, menu }
}

afterEach(() => {
  document.body.innerHTML = ''
})

describe('the member menu', () => {
  it('shows the name, the credit badge and the items a member may use', async () => {
    const { menu } = await opened({ rated: 1, reported: true })
    expect(menu()!.textContent).toContain('卡门')
    expect(menu()!.textContent).toContain('信誉一般')
    expect(menu()!.textContent).not.toContain('移出房间')
    const good = menu()!.querySelector('[data-test=rate-good]') as HTMLButtonElement
    expect([good.disabled, good.title, good.textContent?.trim()]).toEqual([true, '同房结算后才可评分', '好评（今日已评）'])
    const report = menu()!.querySelector('[data-test=menu-report]') as HTMLButtonElement
    expect([report.disabled, report.textContent?.trim()]).toEqual([true, '已举报 · 等待受理'])
  })

  it.each([
    { case: 'Escape', act: () => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })) },
    { case: 'a click outside', act: () => document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })) },
    { case: 'a right-click outside', act: () => document.body.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true })) },
  ])('closes on $case', async ({ act }) => {
    const { view } = await opened()
    act()
    expect(view.emitted('close')).toHaveLength(1)
  })

  it('closes before each item acts', async () => {
    const { view, menu } = await opened({ canKick: true, canRate: true })
    ;(menu()!.querySelector('[data-test=rate-bad]') as HTMLButtonElement).click()
    ;(menu()!.querySelector('[data-test=menu-block]') as HTMLButtonElement).click()
    expect(Object.keys(view.emitted())).toEqual(expect.arrayContaining(['close', 'rate', 'block']))
    expect(view.emitted('close')).toHaveLength(2)
    expect(view.emitted('rate')).toEqual([[-1]])
  })
})
