import { describe, expect, it } from 'vitest'
import type { AdminPenalty, AdminReport } from '../admin_types'
import { profileOf } from './users_test_support'
import { creditBand, detailOf, emptyUsersText, fineQuestion, recordBoxes, riskFigures, usersLine } from './users_rules'

const NOW = Date.parse('2026-12-18T00:00:00Z')
const penalty = (fields: Partial<AdminPenalty>): AdminPenalty => ({
  id: 'p1',
  action: 'match_ban',
  reason: '挂机',
  target_id: 'u7',
  target_name: '小明',
  target_email: null,
  starts_at: '2026-12-10T00:00:00Z',
  ends_at: null,
  lifted_at: null,
  created_at: '2026-12-10T00:00:00Z',
  ...fields,
})
const report = (status: string) => ({ id: 'r', category: 'afk', status, reporter_name: '小红', target_name: '小明' }) as AdminReport

it.each([
  [100, 'good'],
  [80, 'good'],
  [79, 'warning'],
  [60, 'warning'],
  [59, 'bad'],
])('a credit of %i is %s', (score, band) => {
  expect(creditBand(score)).toBe(band)
})

it.each([
  [12, '', 1, '共 12 人 · 按注册时间倒序', '还没有注册用户'],
  [0, '小', 1, '共 0 人 · 关键词“小”', '没搜到人，换个关键词试试'],
  [3, '', 2, '共 3 人 · 按注册时间倒序', '这一页没有人了，点上一页回去'],
])('directory line and empty text for %i users, keyword %j, page %i', (total, kw, page, line, empty) => {
  expect(usersLine(total, kw)).toBe(line)
  expect(emptyUsersText(kw, page)).toBe(empty)
})

describe('risk figures', () => {
  it('are none without an active penalty, a report against or a bad rating', () => {
    expect(riskFigures(profileOf({ penalties: [penalty({ lifted_at: '2026-12-11T00:00:00Z' })] }), NOW)).toEqual([])
  })

  it('count active penalties only, and add the 30-day report figures when there are some', () => {
    const profile = profileOf({
      penalties: [penalty({}), penalty({ ends_at: '2026-12-17T00:00:00Z' })],
      ratings: { plus: 4, minus: 1 },
      reportStats: { filed30d: 3, supporters30d: 2, pending: 1, actioned30d: 1 },
    })
    expect(riskFigures(profile, NOW).map((figure) => `${figure.label} ${figure.value}`)).toEqual([
      '生效处罚 1',
      '被举报 0',
      '差评 1',
      '举报人 2',
      '被举报 3',
      '待审 1',
      '已处罚 1',
    ])
  })
})

it('sums the record boxes', () => {
  const profile = profileOf({
    penalties: [penalty({}), penalty({ ends_at: '2026-12-01T00:00:00Z' })],
    credit: {
      score: 90,
      ledger: [
        { delta: 3, reason: 'a', created_at: null },
        { delta: -5, reason: 'b', created_at: null },
        { delta: 2, reason: 'c', created_at: null },
      ],
    },
    reportsAgainst: [report('pending'), report('dismissed')],
    rooms: [{ id: 1, code: 'AB12', name: '房', is_host: true, closed_at: null, created_at: null }],
  })
  expect(recordBoxes(profile, NOW).map((box) => `${box.label} ${box.count} ${box.sub}`)).toEqual([
    '罚单记录 2 生效中 1',
    '申诉记录 0 待复核 0',
    '信誉流水 3 +5 / -5',
    '被举报 2 待审 1',
    '发起举报 0 待审 0',
    '组队房间 1 进行中 1',
    '结算快照 0 共 0',
  ])
})

it.each([
  ['penalties', penalty({ lifted_at: '2026-12-12T00:00:00Z' }), '罚单详情', ['当前状态', '已解除']],
  ['against', report('actioned'), '被举报详情', ['举报人', '小红']],
  ['filed', report('pending'), '举报详情', ['被举报人', '小明']],
  ['rooms', { code: 'AB12', name: '房', is_host: false, closed_at: null }, '房间详情', ['身份', '成员']],
  ['history', { room_code: 'AB12', room_name: '房', round_number: 3, drop_name: null, tier: null }, '结算详情', ['掉落', '未出货']],
] as const)('the %s detail', (key, row, title, line) => {
  const detail = detailOf(key, row as unknown as Record<string, unknown>, NOW)!
  expect(detail.title).toBe(title)
  expect(detail.lines).toContainEqual(line)
})

it.each([
  ['7', '确定对「<img src=x onerror=alert(1)>」执行「禁赛 7 天」吗？'],
  ['  ', '确定对「<img src=x onerror=alert(1)>」执行「禁赛（永久）」吗？'],
])('asks before a penalty of %j days, the name left as text', (days, question) => {
  expect(fineQuestion('<img src=x onerror=alert(1)>', '禁赛', days)).toBe(question)
})
