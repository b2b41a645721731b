import { describe, expect, it } from 'vitest'
import { toDatetimeLocal } from '../../shell/format/format'
import {
  announceRecord,
  announcementCountdown,
  announcementMeta,
  announcementStatus,
  applyTool,
  blankForm,
  copyForm,
  createdText,
  editorHint,
  emptyListText,
  isoWithOffset,
  saveRefusal,
  startFor,
  type AnnouncementFields,
} from './announce_rules'

const NOW = new Date(2026, 11, 18, 14, 30).getTime()
const MIN = 60_000
const at = (ms: number) => new Date(NOW + ms).toISOString()
const tomorrow = at(24 * 60 * MIN)
const item = (fields: Partial<AnnouncementFields> = {}): AnnouncementFields => ({
  title: '维护通知',
  body: '今晚维护',
  type: 'notice',
  pinned: false,
  published: true,
  ...fields,
})

describe('announcement state and countdown', () => {
  it.each([
    ['a start tomorrow and no end', item({ starts_at: tomorrow }), 'scheduled', { text: '距上线 1天0时', tight: false }],
    ['published, ending in 5 h 59 min', item({ ends_at: at(359 * MIN) }), 'live', { text: '距下线 5时59分', tight: true }],
    ['published, ending in 6 h', item({ ends_at: at(360 * MIN) }), 'live', { text: '距下线 6时0分', tight: false }],
    [
      'published, ending in 2 d 3 h',
      item({ starts_at: at(-MIN), ends_at: at((51 * 60 + 10) * MIN) }),
      'live',
      { text: '距下线 2天3时', tight: false },
    ],
    ['published with no times', item(), 'live', null],
    ['ended', item({ ends_at: at(-MIN) }), 'expired', null],
    ['ending right now', item({ ends_at: at(0) }), 'expired', null],
    ['not published, ending later', item({ published: false, ends_at: at(30 * MIN) }), 'draft', null],
    ['not published, starting later', item({ published: false, starts_at: at(45 * MIN) }), 'draft', { text: '距上线 45分', tight: false }],
  ])('%s', (_case, announcement, state, countdown) => {
    expect(announcementStatus(announcement, NOW)).toBe(state)
    expect(announcementCountdown(announcement, NOW)).toEqual(countdown)
  })
})

describe('meta line', () => {
  const local = (day: number, hour: number) => new Date(2026, 11, day, hour).toISOString()
  it.each([
    ['no times, no reads', item(), '已读 —'],
    ['a read count under an older name', item({ reads: 4 }), '已读 4'],
    ['the first read count wins', item({ read_count: 0, seen_count: 9 }), '已读 0'],
    ['an end only', item({ ends_at: local(20, 8), seen_count: 2 }), '展示 立即 ~ 12/20 08:00 · 已读 2'],
    ['a start only', item({ starts_at: local(19, 9) }), '展示 12/19 09:00 ~ 长期 · 已读 —'],
    ['updated after creation', item({ created_at: local(1, 0), updated_at: local(2, 10) }), '已读 — · 更新 12/02 10:00'],
    ['updated when created', item({ created_at: local(1, 0), updated_at: local(1, 0) }), '已读 —'],
  ])('%s', (_case, announcement, meta) => {
    expect(announcementMeta(announcement)).toBe(meta)
  })
})

it.each([
  ['searching', ' 维护 ', 'live', '没有匹配「维护」的公告'],
  ['every state', '', '', '暂无公告，点右上「新建公告」发布第一条'],
  ['one state', '', 'draft', '该状态下暂无公告'],
] as const)('empty list while %s', (_case, search, filter, text) => {
  expect(emptyListText(search, filter)).toBe(text)
})

describe('editor', () => {
  const later = toDatetimeLocal(NOW + 90 * MIN)
  const form = (fields: Partial<ReturnType<typeof blankForm>>) => ({ ...blankForm(), title: '维护通知', body: '正文', ...fields })

  it.each([
    ['a one-letter title', form({ title: ' 维 ' }), '标题至少 2 字', '公告已发布'],
    ['a blank body', form({ body: '  ' }), '正文不能为空', '公告已发布'],
    ['a draft', form({ published: false, startsAt: later }), '将保存为草稿，前台不展示', '已存为草稿'],
    ['a later start', form({ startsAt: later }), `定时：${later.replace('T', ' ')} 上线`, `已定时，将于 ${later.replace('T', ' ')} 发布`],
    ['going live now', form({}), '保存后所有页面滚动条即刻可见', '公告已发布'],
  ])('hint and saved text for %s', (_case, values, hint, saved) => {
    expect(editorHint(values, NOW)).toBe(hint)
    expect(createdText(values, NOW)).toBe(saved)
  })

  it.each([
    ['no title', form({ title: ' ' }), '先填标题'],
    ['no body', form({ body: '\n' }), '先填正文'],
    ['both', form({}), null],
  ])('save refused with %s', (_case, values, refusal) => {
    expect(saveRefusal(values)).toBe(refusal)
  })

  it('sends trimmed texts and the times as ISO 8601 with an offset naming the same instant', () => {
    const record = announceRecord(form({ title: ' 标题 ', body: ' 正文 \n', startsAt: later }))
    expect(record).toMatchObject({ title: '标题', body: '正文', endsAt: '', published: true })
    expect(record.startsAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$/)
    expect(Date.parse(record.startsAt)).toBe(Date.parse(later))
  })

  it.each(['', 'not a time'])('an unset or unreadable time %j goes out empty', (local) => {
    expect(isoWithOffset(local)).toBe('')
  })

  it('copies as an unpublished new announcement without times, the title cut to 60', () => {
    const long = item({ title: 'x'.repeat(58), type: 'event', pinned: true, starts_at: tomorrow })
    expect(copyForm(long)).toEqual({
      ...blankForm(),
      title: `${'x'.repeat(58)}（副`,
      type: 'event',
      body: '今晚维护',
      pinned: true,
      published: false,
    })
  })

  it('puts "明早 8 点" at 08:00 of the next local day', () => {
    expect(startFor('morning', NOW)).toBe('2026-12-19T08:00')
    expect(startFor('now', NOW)).toBe('')
  })

  it.each([
    ['bold around a selection', 'ab cd', 3, 5, 'bold', 'ab **cd**', 9],
    ['bold without one', 'ab', 2, 2, 'bold', 'ab**加粗文字**', 10],
    ['a list item', '', 0, 0, 'list', '- 列表项', 5],
    ['a link around a selection', '看这里', 1, 3, 'link', '看[这里](https://)', 15],
    ['a line break after the selection', 'ab', 0, 1, 'break', 'a\nb', 2],
  ] as const)('%s', (_case, body, start, end, tool, result, caret) => {
    expect(applyTool(body, start, end, tool)).toEqual({ body: result, caret })
  })
})
