import { expect, it } from 'vitest'
import type { AdminTitle, AdminUser } from '../admin_types'
import { deleteQuestion, grantedTotal, pageOfTitles, pickedText, shouldSearch, titlePages, wornTitle } from './title_rules'

const user = (fields: Partial<AdminUser>): AdminUser => ({ id: 'u-1234567890', uid: 42, username: '小明', email: 'a@b.c', ...fields })

it.each([
  ['a named user', user({}), '小明（UID 42）'],
  ['no name', user({ username: null }), 'a@b.c（UID 42）'],
  ['no uid', user({ uid: null, username: null, email: null }), 'u-123456（UID -）'],
])('picked text of %s', (_case, picked, text) => {
  expect(pickedText(picked)).toBe(text)
  expect(shouldSearch(text)).toBe(false)
})

it.each([
  ['', false],
  ['   ', false],
  ['小', true],
  ['1024', true],
])('searches for %j: %s', (text, searched) => {
  expect(shouldSearch(text)).toBe(searched)
})

it.each([
  [{ id: 3, displayName: '<b>元老</b>' }, '删除称号「<b>元老</b>」(ID 3)？'],
  [{ id: 4, displayName: '' }, '删除称号「ID 4」(ID 4)？'],
])('delete question for %j', (title, text) => {
  expect(deleteQuestion(title)).toBe(text)
})

it.each([
  [null, ''],
  ['老司机', '老司机'],
  [{ displayName: '欧皇', color: '#f00' }, '欧皇'],
  [{ displayName: '', color: '#f00', key: 'lucky' }, 'lucky'],
])('worn title %j', (title, text) => {
  expect(wornTitle(user({ title }))).toBe(text)
})

it('pages the library by 15 and counts the holders', () => {
  const titles: AdminTitle[] = Array.from({ length: 16 }, (_, i) => ({ id: i + 1, displayName: `t${i + 1}`, color: '', members: i % 2 }))
  expect(titlePages(titles.length)).toBe(2)
  expect(titlePages(0)).toBe(1)
  expect(pageOfTitles(titles, 2).map((title) => title.id)).toEqual([16])
  expect(grantedTotal(titles)).toBe(8)
})
