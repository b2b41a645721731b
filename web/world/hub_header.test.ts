import { describe, expect, it } from 'vitest'
import { ageText, nextLoadText } from './hub_header'

const LOADED = Date.UTC(2026, 11, 17, 12)

describe('header texts', () => {
  it.each([
    [0, '刚刚'],
    [2_999, '刚刚'],
    [3_000, '3 秒前'],
    [59_000, '59 秒前'],
    [65_000, '1 分 05 秒前'],
    [615_000, '10 分 15 秒前'],
  ])('%i ms after a load the age reads %s', (after, text) => {
    expect(ageText(LOADED, LOADED + after)).toBe(text)
  })

  it.each([
    [undefined, '—'],
    [LOADED + 245_000, '4:05'],
    [LOADED + 244_100, '4:05'],
    [LOADED + 12_000, '0:12'],
    [LOADED + 299_999, '5:00'],
  ])('a load due at %s reads %s', (due, text) => {
    expect(nextLoadText(due, LOADED)).toBe(text)
  })

  it('writes a load five minutes or more away as its date and time', () => {
    const due = LOADED + 6 * 3_600_000
    expect(nextLoadText(due, LOADED)).toBe(
      new Date(due).toLocaleString('zh-CN', { month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', hour12: false }),
    )
  })
})
