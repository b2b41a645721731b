import { describe, expect, it } from 'vitest'
import { emptyFeedbackText, filterFeedback, kindCounts, markedItem, markedText, screenshotOf, statusCounts } from './feedback_rules'

it.each([
  ['a PNG data address', 'data:image/png;base64,iVBO', 'data:image/png;base64,iVBO'],
  ['upper-case scheme', 'DATA:image/jpeg;base64,/9j', 'DATA:image/jpeg;base64,/9j'],
  ['a web address', 'https://tracker.invalid/pixel.png', null],
  ['another data type', 'data:text/html;base64,PHNjcmlwdD4=', null],
  ['a script address', 'javascript:alert(1)', null],
  ['nothing', undefined, null],
])('screenshot from %s', (_case, image, shown) => {
  expect(screenshotOf({ kind: 'bug', status: 'new', image })).toBe(shown)
})

describe('filters and counts', () => {
  const items = [
    { id: 1, kind: 'bug', status: 'new' },
    { id: 2, kind: 'bug', status: 'resolved' },
    { id: 3, kind: 'idea', status: 'new' },
    { id: 4, kind: 'other', status: 'invalid' },
  ]

  it('counts every status and each kind within the status', () => {
    expect(statusCounts(items)).toEqual({ '': 4, new: 2, resolved: 1, invalid: 1 })
    expect(kindCounts(items, 'new')).toEqual({ bug: 1, idea: 1, other: 0 })
    expect(kindCounts(items, '')).toEqual({ bug: 2, idea: 1, other: 1 })
  })

  it.each([
    ['new', '', [1, 3]],
    ['new', 'bug', [1]],
    ['', 'bug', [1, 2]],
    ['', '', [1, 2, 3, 4]],
  ] as const)('status %j and kind %j', (status, kind, ids) => {
    expect(filterFeedback(items, status, kind).map((item) => item.id)).toEqual(ids)
  })

  it.each([
    ['new', 'bug', '待处理反馈清零了'],
    ['resolved', '', '该状态暂无反馈'],
    ['', 'idea', '该分类暂无反馈'],
    ['', '', '还没有收到反馈'],
  ] as const)('empty with status %j and kind %j', (status, kind, text) => {
    expect(emptyFeedbackText(status, kind)).toBe(text)
  })
})

it.each([
  ['resolved', '小王', '2026-12-18', '已标记为已处理'],
  ['invalid', '小王', '2026-12-18', '已标记为无效'],
  ['new', '', '', '已恢复待处理'],
] as const)('marking as %s', (status, handler, at, toast) => {
  const item = { kind: 'bug', status: 'resolved', handler_name: '老李', handled_at: '2026-01-01' }
  expect(markedItem(item, status, '小王', '2026-12-18')).toEqual({ kind: 'bug', status, handler_name: handler, handled_at: at })
  expect(markedText(status)).toBe(toast)
})
