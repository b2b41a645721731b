import { describe, expect, it } from 'vitest'
import { canRecall, convTimeLabel, dividerLabel, messageTimeLabel, readMarkIndex } from './message_time'
import { ME, messageOf } from './social_test_support'

// Local times, as the page shows them: Thursday 17 December 2026, noon.
const local = (day: number, hours: number, minutes = 0) => new Date(2026, 11, day, hours, minutes)
const NOW = local(17, 12)

describe('convTimeLabel', () => {
  it.each([
    ['the same day', local(17, 8, 5), '08:05'],
    ['yesterday', local(16, 23, 59), '周三'],
    ['six days ago', local(11, 13), '周五'],
    ['last Sunday', local(13, 9), '周日'],
    ['seven days ago', local(10, 11, 59), '12/10'],
    ['last year', new Date(2025, 0, 3, 9), '1/3'],
    ['an unreadable time', 'soon', ''],
    ['no time', undefined, ''],
  ])('%s reads %j', (_, time, label) => {
    expect(convTimeLabel(time instanceof Date ? time.toISOString() : time, NOW)).toBe(label)
  })
})

describe('dividerLabel', () => {
  const at = (date: Date) => date.toISOString()
  const messages = [
    messageOf('1', { at: at(local(16, 23, 30)) }),
    messageOf('2', { at: at(local(16, 23, 59)) }),
    messageOf('3', { at: at(local(17, 0, 0)) }),
    messageOf('4', { at: at(local(17, 0, 30)) }),
    messageOf('5', { at: at(local(17, 1, 1)) }),
  ]

  it.each([
    [0, '12/16 23:30'],
    [1, ''],
    [2, '12/17 00:00'],
    [3, ''],
    [4, '12/17 01:01'],
    [5, ''],
  ])('before message %i: %j', (index, label) => {
    expect(dividerLabel(messages, index)).toBe(label)
  })

  it('labels a bubble by month, day and clock', () => {
    expect(messageTimeLabel(at(local(3, 7, 4)))).toBe('12/3 07:04')
  })
})

describe('recall and the read mark', () => {
  const sentAt = local(17, 12)

  it.each([
    ['own, 119 s old', {}, 119_000, true],
    ['own, 121 s old', {}, 121_000, false],
    ["the peer's", { from: '99' }, 1000, false],
    ['already recalled', { recalled: true }, 1000, false],
  ])('%s: recall offered %s', (_, fields, age, offered) => {
    const message = messageOf('1', { at: sentAt.toISOString(), ...fields })
    expect(canRecall(message, ME.id, sentAt.getTime() + age)).toBe(offered)
  })

  it.each([
    ['under the last own message when it was read', [{}, { readAt: 'x' }, { from: '9' }], 1],
    ['nowhere when the last own one is unread', [{ readAt: 'x' }, {}], -1],
    ['past a recalled own message, under the one before', [{ readAt: 'x' }, { recalled: true, readAt: 'x' }], 0],
    ['nowhere without own messages', [{ from: '9' }], -1],
  ])('"已读" shows %s', (_, fields, index) => {
    const messages = fields.map((extra, i) => messageOf(String(i), extra))
    expect(readMarkIndex(messages, ME.id)).toBe(index)
  })
})
