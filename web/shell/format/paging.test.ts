import { describe, expect, it } from 'vitest'
import { clampPage, pageCount, pageOf } from './paging'

describe('paging', () => {
  it.each([
    [0, 5, 1],
    [5, 5, 1],
    [11, 5, 3],
    [17, 16, 2],
    [41, 20, 3],
    [3, 0, 3], // a page size the service answered as 0 counts as 1
  ])('%i rows in pages of %i make %i pages', (total, size, pages) => {
    expect(pageCount(total, size)).toBe(pages)
  })

  it('slices a page, and the last row of page 3 of eleven gone moves to page 2', () => {
    const rows = Array.from({ length: 11 }, (_, i) => i)
    expect(pageOf(rows, 2, 5)).toEqual([5, 6, 7, 8, 9])
    expect(pageOf(rows, 3, 5)).toEqual([10])
    expect(clampPage(3, 10, 5)).toBe(2)
    expect(pageOf(rows.slice(0, 10), 3, 5)).toEqual([5, 6, 7, 8, 9])
    expect(pageOf([], 4, 5)).toEqual([])
  })
})
