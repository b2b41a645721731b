import { describe, expect, it } from 'vitest'
import { ApiError } from '../account/api_error'
import {
  adminBadgeText,
  adminHash,
  errorText,
  hasAdminPermission,
  parseAdminHash,
  penaltyStatus,
  personName,
  roleLabel,
  type StaffUser,
} from './admin_rules'

const moderator: StaffUser = { role: 'moderator', permissions: ['review.view', 'penalties.manage'] }

describe('hasAdminPermission', () => {
  it.each([
    ['a moderator holding the manage permission, for its view', moderator, 'penalties.view', true],
    ['a moderator, for the permission held', moderator, 'penalties.manage', true],
    ['a moderator, for a view it lacks', { role: 'moderator', permissions: ['penalties.manage'] }, 'review.view', false],
    ['a manage permission never gives another manage', moderator, 'review.decide', false],
    ['a view permission never gives its manage', moderator, 'review.manage', false],
    ['an owner with no permissions', { role: 'owner', permissions: [] }, 'settings.manage', true],
    ['an admin with no permissions', { role: 'admin' }, 'roles.manage', true],
    ['any role holding "*"', { role: 'support', permissions: ['*'] }, 'titles.manage', true],
    ['a plain user', { role: 'user', permissions: [] }, 'overview.view', false],
    ['no user', null, 'overview.view', false],
  ])('%s', (_case, user, perm, allowed) => {
    expect(hasAdminPermission(user, perm)).toBe(allowed)
  })
})

describe('the console route', () => {
  it.each([
    ['', { name: 'overview', query: {} }],
    ['#', { name: 'overview', query: {} }],
    ['#/', { name: 'overview', query: {} }],
    ['#/moderation', { name: 'moderation', query: {} }],
    ['#users', { name: 'users', query: {} }],
    ['#/moderation?sub=reports&status=pending', { name: 'moderation', query: { sub: 'reports', status: 'pending' } }],
    ['#/users?kw=%E5%BC%A0%20%26x&id=42', { name: 'users', query: { kw: '张 &x', id: '42' } }],
    ['#/moderation?sub&status=', { name: 'moderation', query: { sub: '', status: '' } }],
    ['#/users?kw=a%ZZ', { name: 'users', query: { kw: 'a%ZZ' } }],
  ])('%s', (hash, route) => {
    expect(parseAdminHash(hash)).toEqual(route)
  })

  it('writes a place that reads back the same, leaving undefined values out', () => {
    const hash = adminHash('moderation', { kw: 'a&b=c 张', id: 7, status: '', category: undefined })
    expect(hash).toBe('#/moderation?kw=a%26b%3Dc%20%E5%BC%A0&id=7&status=')
    expect(parseAdminHash(hash)).toEqual({ name: 'moderation', query: { kw: 'a&b=c 张', id: '7', status: '' } })
    expect(adminHash('overview')).toBe('#/overview')
  })
})

describe('errorText', () => {
  it.each([
    ['the service words', new ApiError('请求失败（403）', 403, { error: '需要权限', code: 'AUTH_FORBIDDEN' }), '需要权限'],
    ['the message when the payload has none', new ApiError('无法连接服务器', 0, null), '无法连接服务器'],
    ['a bare error', new Error('坏了'), '坏了'],
    ['nothing usable', { message: '' }, '加载失败'],
    ['not an object', 'x', '加载失败'],
  ])('%s', (_case, error, text) => {
    expect(errorText(error, '加载失败')).toBe(text)
  })
})

describe('labels', () => {
  it.each([
    ['owner', '站长'],
    ['support', '客服'],
    ['', '普通用户'],
    [null, '普通用户'],
    ['auditor', 'auditor'],
  ])('role %s', (role, label) => {
    expect(roleLabel(role)).toBe(label)
  })

  it.each([
    [{ reports: 0, appeals: 0 }, ''],
    [{ reports: 3, appeals: 2 }, '5'],
    [{ reports: 99, appeals: 0 }, '99'],
    [{ reports: 60, appeals: 40 }, '99+'],
  ])('pending badge of %o', (badges, text) => {
    expect(adminBadgeText(badges)).toBe(text)
  })

  it.each([
    ['小明', 'a@b.c', 'abcdef123456', '小明'],
    ['', 'a@b.c', 'abcdef123456', 'a@b.c'],
    [null, null, 'abcdef123456', 'abcdef12'],
    [null, null, null, '-'],
  ])('a person named %s', (name, email, id, shown) => {
    expect(personName(name, email, id)).toBe(shown)
  })
})

describe('penaltyStatus', () => {
  const now = Date.parse('2026-05-01T12:00:00Z')
  it.each([
    ['lifted wins over an end passed', { lifted_at: '2026-04-01T00:00:00Z', ends_at: '2026-04-02T00:00:00Z' }, 'lifted'],
    ['an end passed', { ends_at: '2026-05-01T12:00:00Z' }, 'ended'],
    ['an end to come', { ends_at: '2026-05-02T00:00:00Z' }, 'active'],
    ['no end', { ends_at: null }, 'active'],
  ])('%s', (_case, penalty, state) => {
    expect(penaltyStatus(penalty, now)).toBe(state)
  })
})
