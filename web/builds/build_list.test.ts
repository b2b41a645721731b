import { describe, expect, it } from 'vitest'
import { cardFigures, emptyListText, isHot, pageCount, visibilityLabel } from './build_list'

describe('build list', () => {
  it.each([
    [0, 1],
    [20, 1],
    [21, 2],
    [41, 3],
  ])('%i builds make %i pages', (total, pages) => {
    expect(pageCount(total)).toBe(pages)
  })

  it.each([
    [5, 0, true],
    [4, 99, false],
    [0, 100, true],
    [4, 0, false],
  ])('%i likes and %i views: hot %s', (likes, views, hot) => {
    expect(isHot({ likes, views })).toBe(hot)
  })

  it.each([
    ['private', '私有'],
    ['friends', '好友'],
    ['public', '公开'],
    ['odd', 'odd'],
  ])('visibility %s reads %s', (visibility, label) => {
    expect(visibilityLabel(visibility)).toBe(label)
  })

  it('card figures and empty texts', () => {
    expect(cardFigures({ likes: 3, views: 40, formaCount: 2 })).toBe('3赞 · 40阅 · 2F')
    expect(emptyListText('mine')).toBe('还没有配置，点右上角「新建配置」开配')
    expect(emptyListText('public')).toBe('这里空空如也')
  })
})
