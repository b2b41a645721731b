import { enableAutoUnmount, flushPromises, mount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { fakeService, reply } from '../bridge/fake_service'
import AnnounceBar from './AnnounceBar.vue'
import type { Announcement } from './announcements'

const NOW = new Date('2026-12-18T00:00:00.000Z')
const item = (id: string, fields: Partial<Announcement> = {}): Announcement => ({
  id,
  type: 'notice',
  title: `公告${id}`,
  body: `正文${id}`,
  pinned: false,
  created_at: NOW.toISOString(),
  ends_at: null,
  ...fields,
})

async function openBar(list: { items: Announcement[]; history?: Announcement[]; version: number; unreadCount?: number }) {
  const service = fakeService({
    'GET /api/announcements': reply({ history: [], unreadCount: 0, ...list }),
    'POST /api/announcements/seen': reply({ ok: true }),
  })
  vi.stubGlobal('fetch', service.fetch)
  const view = mount(AnnounceBar, { attachTo: document.body })
  await flushPromises()
  const bar = () => view.find('[data-test=announce-bar]')
  const dialog = () => document.querySelector('[role=dialog]')
  const openCentre = async () => {
    await view.get('.ann-bar__open').trigger('click')
    await flushPromises()
  }
  return { service, view, bar, dialog, openCentre }
}

enableAutoUnmount(afterEach)
beforeEach(() => {
  localStorage.clear()
  vi.useFakeTimers({ shouldAdvanceTime: false, toFake: ['setTimeout', 'setInterval', 'clearTimeout', 'clearInterval', 'Date'] })
  vi.setSystemTime(NOW)
})
afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('AnnounceBar', () => {
  it('shows the live items with their count, and hides with none', async () => {
    const { bar } = await openBar({ items: [item('1'), item('2', { pinned: true, type: 'urgent' })], version: 3 })
    expect(bar().get('.ann-bar__open').attributes('title')).toBe('共 2 条公告，点击查看')
    expect(bar().classes()).toContain('ann-bar--urgent')
    expect(bar().text()).toContain('置顶')
    const empty = await openBar({ items: [], version: 4 })
    expect(empty.bar().exists()).toBe(false)
  })

  it('stays closed for the same version and shows again for a new one', async () => {
    const first = await openBar({ items: [item('1')], version: 7 })
    await first.view.get('[aria-label=关闭公告条]').trigger('click')
    expect(first.bar().exists()).toBe(false)
    expect(localStorage.getItem('wf_ann_dismiss_v')).toBe('7')
    first.view.unmount()
    const again = await openBar({ items: [item('1')], version: 7 })
    expect(again.bar().exists()).toBe(false)
    again.service.routes['GET /api/announcements'] = reply({ items: [item('1'), item('2')], version: 8 })
    window.dispatchEvent(new CustomEvent('app://ann-refresh'))
    await flushPromises()
    expect(again.bar().exists()).toBe(true)
  })

  it('keeps the bar as it was when the list fails', async () => {
    const page = await openBar({ items: [item('1')], version: 1 })
    page.service.routes['GET /api/announcements'] = reply({ code: 'INTERNAL', error: 'x' }, 500)
    window.dispatchEvent(new CustomEvent('app://ann-refresh'))
    await flushPromises()
    expect(page.bar().exists()).toBe(true)
  })
})

describe('AnnounceCenter', () => {
  it('marks the list seen on opening and advances a card every 8 s, held while hovered', async () => {
    const page = await openBar({ items: [item('1'), item('2'), item('3')], version: 1 })
    await page.openCentre()
    expect(page.service.callsTo('POST', '/api/announcements/seen')).toHaveLength(1)
    const card = () => document.querySelector('[data-test=ann-card] h3')?.textContent
    const countdown = () => document.querySelector('[data-test=countdown]')?.textContent
    expect([card(), countdown()]).toEqual(['公告1', '8s'])
    await vi.advanceTimersByTimeAsync(7000)
    expect([card(), countdown()]).toEqual(['公告1', '1s'])
    await vi.advanceTimersByTimeAsync(1000)
    await flushPromises()
    expect(countdown()).toBe('8s')
    document.querySelector('.ann-stage')!.dispatchEvent(new MouseEvent('mouseenter'))
    await vi.advanceTimersByTimeAsync(20_000)
    expect(countdown()).toBe('8s')
    document.querySelector('.ann-stage')!.dispatchEvent(new MouseEvent('mouseleave'))
    await vi.advanceTimersByTimeAsync(3000)
    expect(countdown()).toBe('5s')
  })

  it('wraps around with the buttons and jumps with the dots', async () => {
    const page = await openBar({ items: [item('1'), item('2'), item('3')], version: 1 })
    await page.openCentre()
    const card = () => document.querySelector('[data-test=ann-card] h3')?.textContent
    const button = (text: string) => [...document.querySelectorAll('button')].find((b) => b.textContent?.trim() === text)!
    button('上一条').click()
    await flushPromises()
    await vi.advanceTimersByTimeAsync(300)
    expect(card()).toBe('公告3')
    ;(document.querySelector('[aria-label="第 2 条"]') as HTMLButtonElement).click()
    await flushPromises()
    await vi.advanceTimersByTimeAsync(300)
    expect(card()).toBe('公告2')
  })

  it('with one item shows no arrows, dots or countdown, and never advances', async () => {
    const page = await openBar({ items: [item('1', { ends_at: new Date(NOW.getTime() + 59 * 60_000 + 1).toISOString() })], version: 1 })
    await page.openCentre()
    expect(document.querySelector('[data-test=ann-nav]')).toBeNull()
    expect(document.querySelector('[data-test=time-left]')?.textContent).toBe('距下线 59分')
    await vi.advanceTimersByTimeAsync(30_000)
    expect(document.querySelector('[data-test=ann-card] h3')?.textContent).toBe('公告1')
  })

  it('renders the body as rich text and lists ended ones in the history tab', async () => {
    const ended = item('9', { title: '旧闻', body: '<script>x</script> [看](https://example.com)', ends_at: '2026-12-17T10:00:00.000Z' })
    const page = await openBar({ items: [item('1', { body: '**重要**' })], history: [ended], version: 1 })
    await page.openCentre()
    expect(document.querySelector('.ann-rich strong')?.textContent).toBe('重要')
    ;(document.querySelector('[data-test=tab-history]') as HTMLButtonElement).click()
    await flushPromises()
    const row = document.querySelector('[data-test=history-row] button') as HTMLButtonElement
    expect(row.textContent).toContain('旧闻')
    row.click()
    await flushPromises()
    const body = document.querySelector('.ann-history__body')!
    expect(body.querySelector('script')).toBeNull()
    expect(body.textContent).toContain('<script>x</script>')
    expect(body.querySelector('a')?.getAttribute('rel')).toBe('noopener noreferrer')
    row.click()
    await flushPromises()
    expect(document.querySelector('.ann-history__body')).toBeNull()
  })

  it('closes on Escape', async () => {
    const page = await openBar({ items: [item('1')], version: 1 })
    await page.openCentre()
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))
    await flushPromises()
    expect(page.dialog()).toBeNull()
  })
})
