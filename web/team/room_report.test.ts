import { describe, expect, it } from 'vitest'
import { member } from './room_test_support'
import { blockOutcome, detailError, reportBody, reportDraft } from './room_report'
import type { RoomChatMessage } from './room_types'

const said = (body: string, fields: Partial<RoomChatMessage> = {}): RoomChatMessage => ({
  id: 'm1',
  userId: '9',
  name: '走了的人',
  body,
  createdAt: '2026-12-17T12:00:00.000Z',
  ...fields,
})

describe('the report dialog', () => {
  it.each([
    {
      case: 'a message of one who left, by the message name',
      source: { chatMessage: said('加群领白金') },
      seated: undefined,
      hint: '举报对象：走了的人（人工审核，恶意举报会被处罚）｜附带消息：“加群领白金”',
      category: 'spam_ads',
      messageId: 'm1',
    },
    {
      case: 'a long message, quoted to 60 characters',
      source: { chatMessage: said('广'.repeat(80)) },
      seated: undefined,
      hint: `举报对象：走了的人（人工审核，恶意举报会被处罚）｜附带消息：“${'广'.repeat(60)}”`,
      category: 'spam_ads',
      messageId: 'm1',
    },
    {
      case: 'a seated member from the menu',
      source: { name: '菜单名' },
      seated: member('9', { name: '卡门' }),
      hint: '举报对象：卡门（人工审核，恶意举报会被处罚）',
      category: 'other',
      messageId: null,
    },
    {
      case: 'a leaver by the given name',
      source: { name: '刚走' },
      seated: undefined,
      hint: '举报对象：刚走（人工审核，恶意举报会被处罚）',
      category: 'other',
      messageId: null,
    },
    {
      case: 'a message without a name or body',
      source: { chatMessage: said('', { name: undefined }) },
      seated: undefined,
      hint: '举报对象：该玩家（人工审核，恶意举报会被处罚）',
      category: 'spam_ads',
      messageId: 'm1',
    },
  ])('opens on $case', ({ source, seated, hint, category, messageId }) => {
    expect(reportDraft('9', source, seated)).toEqual({ targetId: '9', hint, category, messageId })
  })

  it('opens on nothing when nothing names the player', () => {
    expect(reportDraft('9', {}, undefined)).toBeNull()
  })

  it.each([
    { detail: '挂机 ', error: '举报说明至少写 3 个字' },
    { detail: '  挂机\n ', error: '举报说明至少写 3 个字' },
    { detail: '挂 机', error: '' },
    { detail: '挂机了', error: '' },
  ])('checks the detail "$detail"', ({ detail, error }) => {
    expect(detailError(detail)).toBe(error)
  })

  it('sends the detail as typed with the room id as text', () => {
    const draft = reportDraft('9', { chatMessage: said('广告') }, undefined)!
    expect(reportBody(draft, 42, 'spam_ads', ' 一直发广告 ')).toEqual({
      targetId: '9',
      roomId: '42',
      category: 'spam_ads',
      detail: ' 一直发广告 ',
      chatMessageId: 'm1',
    })
    expect(reportBody(draft, undefined, '', '一直发广告')).toMatchObject({ roomId: null, category: 'other' })
  })
})

describe('the block dialog', () => {
  it.each([
    { split: 'left' as const, outcome: { exit: '已拉黑 卡门，并退出了该房间' } },
    { split: 'kicked' as const, outcome: { toast: '已将 卡门 移出房间并拉黑' } },
    { split: undefined, outcome: { toast: '已拉黑 卡门' } },
  ])('after a split "$split"', ({ split, outcome }) => {
    expect(blockOutcome(split, '卡门')).toEqual(outcome)
  })
})
