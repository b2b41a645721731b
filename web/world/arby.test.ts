import { describe, expect, it } from 'vitest'
import { onlyRating, RATINGS, ratingText, timeOfDay, toggleRating } from './arby'

describe('the rating filter', () => {
  it('a double click on A hides every other rating; a second shows all', () => {
    const once = onlyRating(new Set(), 'A')
    expect([...once].sort()).toEqual(RATINGS.filter((rating) => rating !== 'A').sort())
    expect(onlyRating(once, 'A').size).toBe(0)
  })

  it('a double click on another rating while A is alone shows only that one', () => {
    expect(onlyRating(onlyRating(new Set(), 'A'), 'S')).toEqual(new Set(RATINGS.filter((rating) => rating !== 'S')))
  })

  it('a click hides and shows one rating', () => {
    const hidden = toggleRating(new Set(), 'B')
    expect([...hidden]).toEqual(['B'])
    expect(toggleRating(hidden, 'B').size).toBe(0)
  })
})

describe('time of day', () => {
  it.each([
    [19, 'night'],
    [23, 'night'],
    [0, 'night'],
    [4, 'night'],
    [5, 'dawn'],
    [6, 'dawn'],
    [7, 'day'],
    [18, 'day'],
  ])('%i:00 is %s', (hour, tod) => {
    expect(timeOfDay(hour)).toBe(tod)
  })
})

describe('rating description', () => {
  it.each([
    [{}, '暂无评级数据'],
    [{ 评级: 'S', 评源: '实测', 样本: 12 }, 'S 档 · 社区实测生息效率（满配小队基准） · 实测 12 场 · 非官方'],
    [{ 评级: 'A', 评源: '旧测', 样本: 0 }, 'A 档 · 旧版社区实测，现版本未复测 · 非官方'],
    [{ 评级: 'F', 评源: '推算' }, 'F 档 · 未进社区推荐榜，常规组队收益偏低 · 非官方'],
  ])('%j', (row, text) => {
    expect(ratingText(row)).toBe(text)
  })
})
