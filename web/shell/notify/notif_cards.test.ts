import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { NotifCard } from '../bridge/commands'
import { shellInvoker } from '../bridge/commands'
import { SHELL_EVENTS, shellEvents } from '../bridge/events'
import { fakePageApi, type FakePageApi } from '../bridge/fake_page_api'
import { CARD_FADE_MS, CARD_LIFE_MS, CARD_SPACING_MS, DEFAULT_CARD_COLOR, startNotifCards } from './notif_cards'

let fake: FakePageApi
let stack: HTMLElement

beforeEach(async () => {
  vi.useFakeTimers()
  fake = fakePageApi({ label: 'notify' })
  stack = document.createElement('div')
  document.body.replaceChildren(stack)
  await startNotifCards(stack, { invoke: shellInvoker(fake.api.core), listen: shellEvents(fake.api.event).listen })
})

afterEach(() => {
  vi.useRealTimers()
})

const card = (title: string, more: Partial<NotifCard> = {}): NotifCard => ({ title, body: '', kind: '', link: '', ...more })
const push = (notif: NotifCard) => fake.deliver(SHELL_EVENTS.notifCard, notif)
const shownTitles = () => [...stack.querySelectorAll('.card .t')].map((title) => title.textContent)
const commandCalls = (name: string) =>
  fake.calls.filter((call) => call.member === 'core.invoke' && call.args[0] === name).map((call) => call.args[1])
const lastLayout = () => commandCalls('notif_layout').at(-1)
const cardTitled = (title: string) =>
  [...stack.querySelectorAll<HTMLElement>('.card')].find((shown) => shown.querySelector('.t')?.textContent === title)!

describe('notification pop-up page', () => {
  it('paces a burst of ten: one at once, eight queued, the tenth pushing out the second, four shown at most', () => {
    for (let i = 1; i <= 10; i++) push(card(`c${i}`))
    expect(shownTitles()).toEqual(['c1'])
    expect(lastLayout()).toEqual({ count: 1 })

    const seen: string[][] = []
    for (let step = 0; step < 8; step++) {
      vi.advanceTimersByTime(CARD_SPACING_MS - 1)
      const before = shownTitles()
      vi.advanceTimersByTime(1)
      expect(shownTitles()).not.toEqual(before)
      seen.push(shownTitles() as string[])
    }
    expect(seen).toEqual([
      ['c1', 'c3'],
      ['c1', 'c3', 'c4'],
      ['c1', 'c3', 'c4', 'c5'],
      ['c3', 'c4', 'c5', 'c6'],
      ['c4', 'c5', 'c6', 'c7'],
      ['c5', 'c6', 'c7', 'c8'],
      ['c6', 'c7', 'c8', 'c9'],
      ['c7', 'c8', 'c9', 'c10'],
    ])
    expect(lastLayout()).toEqual({ count: 4 })

    // Then nothing more arrives, and every card leaves after its countdown; the last report is 0.
    vi.advanceTimersByTime(CARD_LIFE_MS + CARD_FADE_MS)
    expect(shownTitles()).toEqual([])
    expect(lastLayout()).toEqual({ count: 0 })
  })

  it('builds the card from text only, coloured by kind', () => {
    push(card('<b>x</b>', { body: '<img src=x onerror=alert(1)>', kind: 'room' }))
    vi.advanceTimersByTime(CARD_SPACING_MS)
    push(card('other', { kind: 'constructor' }))
    const [room, other] = stack.querySelectorAll<HTMLElement>('.card')
    expect(room.querySelector('.t')!.textContent).toBe('<b>x</b>')
    expect(room.querySelector('.t')!.children).toHaveLength(0)
    expect(room.querySelector('.b')!.textContent).toBe('<img src=x onerror=alert(1)>')
    expect(room.querySelector('.b')!.children).toHaveLength(0)
    expect([...room.children].map((child) => child.getAttribute('class'))).toEqual(['ring', 'dot', 'txt', 'x'])
    expect(room.querySelector('.x')!.getAttribute('aria-label')).toBe('关闭')
    expect(room.style.getPropertyValue('--kc')).toBe('#54c98a')
    expect(other.style.getPropertyValue('--kc')).toBe(DEFAULT_CARD_COLOR)
  })

  it.each([
    { what: 'a double click', act: (shown: HTMLElement) => (shown.click(), shown.click()), navigated: ['/friends'] },
    {
      what: 'a click as the countdown ends',
      act: (shown: HTMLElement) => (vi.advanceTimersByTime(CARD_LIFE_MS), shown.click()),
      navigated: [],
    },
    {
      what: 'a click just before the countdown ends',
      act: (shown: HTMLElement) => (vi.advanceTimersByTime(CARD_LIFE_MS - 1), shown.click(), vi.advanceTimersByTime(1)),
      navigated: ['/friends'],
    },
    { what: 'the close button', act: (shown: HTMLElement) => shown.querySelector<HTMLElement>('.x')!.click(), navigated: [] },
  ])('navigates at most once on $what, and the card leaves after fading', ({ act, navigated }) => {
    push(card('linked', { link: '/friends' }))
    act(cardTitled('linked'))
    expect(commandCalls('notif_navigate')).toEqual(navigated.map((link) => ({ link })))
    expect(cardTitled('linked').classList.contains('is-out')).toBe(true)
    vi.advanceTimersByTime(CARD_FADE_MS)
    expect(shownTitles()).toEqual([])
    expect(lastLayout()).toEqual({ count: 0 })
  })

  it('only dismisses a card without a link', () => {
    push(card('plain'))
    cardTitled('plain').click()
    expect(commandCalls('notif_navigate')).toEqual([])
    expect(cardTitled('plain').classList.contains('is-out')).toBe(true)
  })
})
