import { describe, expect, it } from 'vitest'
import { accountActive, compactAfterScroll, isUnder, notificationAge, presenceOf } from './nav_rules'

describe('navigation rules', () => {
  it.each([
    [80, false, true],
    [50, true, true],
    [50, false, false],
    [30, true, false],
    [72, false, false],
    [36, true, true],
  ])('scrolled to %i while compact=%s -> compact=%s', (y, compact, next) => {
    expect(compactAfterScroll(y, compact)).toBe(next)
  })

  it.each([
    ['/team', '/team', true],
    ['/team/ABC123', '/team', true],
    ['/teams', '/team', false],
    ['/', '/team', false],
  ])('%s is under %s: %s', (path, base, under) => {
    expect(isUnder(path, base)).toBe(under)
  })

  it.each([
    ['/account', true],
    ['/account/sessions', true],
    ['/admin/users', true],
    ['/titles', true],
    ['/accounting', false],
    ['/friends', false],
  ])('account button active on %s: %s', (path, active) => {
    expect(accountActive(path)).toBe(active)
  })

  it.each([
    ['busy', 'busy'],
    ['away', 'away'],
    ['online', 'online'],
    ['invisible', 'online'],
    [undefined, 'online'],
  ])('manual status %j reads as %s', (status, presence) => {
    expect(presenceOf(status)).toBe(presence)
  })

  const now = Date.parse('2026-01-02T00:00:00Z')
  it.each([
    ['2026-01-01T23:59:01Z', '刚刚'],
    ['2026-01-01T23:59:00Z', '1 分钟前'],
    ['2026-01-01T23:00:01Z', '59 分钟前'],
    ['2026-01-01T23:00:00Z', '1 小时前'],
    ['2026-01-01T00:00:01Z', '23 小时前'],
    ['2025-12-29T00:00:00Z', '4 天前'],
    ['not a time', ''],
  ])('created %s reads %s', (createdAt, text) => {
    expect(notificationAge(createdAt, now)).toBe(text)
  })
})
