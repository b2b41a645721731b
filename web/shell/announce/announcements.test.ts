import { describe, expect, it } from 'vitest'
import { barClosed, readList, tickerSeconds, timeLeft, typeBadgeColor, typeLabel, type Announcement } from './announcements'

const NOW = Date.parse('2026-12-18T00:00:00.000Z')
const later = (ms: number) => new Date(NOW + ms).toISOString()
const MIN = 60_000
const item = { id: '1', type: 'notice', title: 't', body: '', pinned: false, created_at: later(0) } satisfies Announcement

describe('time left', () => {
  it.each([
    ['2 days 3 hours 10 minutes', later(((2 * 24 + 3) * 60 + 10) * MIN), { text: '距下线 2天3时', tight: false }],
    ['6 hours exactly', later(360 * MIN), { text: '距下线 6时0分', tight: false }],
    ['5 hours 59 minutes', later(359 * MIN), { text: '距下线 5时59分', tight: true }],
    ['59 minutes', later(59 * MIN + 30_000), { text: '距下线 59分', tight: true }],
    ['under a minute', later(30_000), { text: '距下线 0分', tight: true }],
    ['past its end', later(-MIN), { text: '即将下线', tight: true }],
    ['no end', null, null],
    ['an empty end', '', null],
    ['an unreadable end', 'soon', null],
  ])('%s', (_case, endsAt, shown) => {
    expect(timeLeft(endsAt, NOW)).toEqual(shown)
  })
})

describe('the bar stays closed', () => {
  const list = (version: number, items = [item]) => readList({ items, version })
  it.each([
    ['the closed version again', '7', list(7), true],
    ['a new version', '7', list(8), false],
    ['nothing stored', null, list(0), true],
    ['an unreadable store', 'x', list(0), true],
    ['nothing live', '7', list(7, []), false],
  ])('%s', (_case, stored, answer, closed) => {
    expect(barClosed(stored, answer)).toBe(closed)
  })
})

it('reads a partial answer with defaults', () => {
  expect(readList({ items: [item], unreadCount: 'x' as unknown as number })).toEqual({
    items: [item],
    history: [],
    unreadCount: 0,
    version: 0,
  })
  expect(readList(null)).toEqual({ items: [], history: [], unreadCount: 0, version: 0 })
})

it.each([
  ['notice', 'info', '通知'],
  ['event', 'gold', '活动'],
  ['punishment', 'danger', '处罚公示'],
  ['rule', 'neutral', '规则'],
  ['urgent', 'danger', '紧急'],
  ['maintenance', 'neutral', 'maintenance'],
  ['', 'neutral', '通知'],
])('type %j shows a %s badge reading %s', (type, color, label) => {
  expect([typeBadgeColor(type), typeLabel(type)]).toEqual([color, label])
})

it.each([
  [0, 8],
  [480, 8],
  [600, 10],
  [1000, 17],
])('a copy %i px wide cycles in %i s', (width, seconds) => {
  expect(tickerSeconds(width)).toBe(seconds)
})
