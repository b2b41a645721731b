import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { escapeHtml, formatDateTime, formatRelativeTime, formatShortDateTime, toDatetimeLocal } from './format'

const NOW = new Date(2026, 4, 6, 14, 30, 0).getTime()

beforeEach(() => {
  vi.useFakeTimers()
  vi.setSystemTime(NOW)
})
afterEach(() => vi.useRealTimers())

describe('date formatting', () => {
  it.each([
    { ago: 90_000, text: '1 分钟前' },
    { ago: 59_999, text: '刚刚' },
    { ago: -5_000, text: '刚刚' },
    { ago: 3 * 3_600_000 + 1, text: '3 小时前' },
    { ago: 6 * 86_400_000, text: '6 天前' },
  ])('relative time $ago ms ago: $text', ({ ago, text }) => expect(formatRelativeTime(NOW - ago)).toBe(text))

  it('relative time of text, dates and nonsense', () => {
    expect(formatRelativeTime(new Date(NOW - 120_000).toISOString())).toBe('2 分钟前')
    expect(formatRelativeTime(new Date(NOW - 120_000))).toBe('2 分钟前')
    expect(formatRelativeTime('soon')).toBe('—')
    expect(formatRelativeTime(null)).toBe('—')
  })

  it('eight days ago is the full local date and time', () => {
    expect(formatRelativeTime(NOW - 8 * 86_400_000)).toMatch(/^2026\/4\/28 14:30:00$/)
  })

  it.each([
    { value: 0, full: '—', short: '01/01 ' + pad2(new Date(0).getHours()) + ':00', local: '' },
    { value: '', full: '—', short: '-', local: '' },
    { value: null, full: '—', short: '-', local: '' },
    { value: 'later', full: 'later', short: '-', local: '' },
    { value: NOW, full: '2026/5/6 14:30:00', short: '05/06 14:30', local: '2026-05-06T14:30' },
  ])('$value', ({ value, full, short, local }) => {
    expect(formatDateTime(value)).toBe(full)
    expect(formatShortDateTime(value)).toBe(short)
    expect(toDatetimeLocal(value)).toBe(local)
  })
})

function pad2(n: number) {
  return String(n).padStart(2, '0')
}

describe('escapeHtml', () => {
  it.each([
    { value: null, text: '' },
    { value: undefined, text: '' },
    { value: 42, text: '42' },
    { value: `<a href="x">Tom & 'Jerry'</a>`, text: '&lt;a href=&quot;x&quot;&gt;Tom &amp; &#39;Jerry&#39;&lt;/a&gt;' },
    { value: '&lt;', text: '&amp;lt;' },
  ])('$value', ({ value, text }) => expect(escapeHtml(value)).toBe(text))
})
