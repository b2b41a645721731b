import { describe, expect, it } from 'vitest'
import { chatEntries, clockLabel, markEntered, type ChatEntriesInput, type MessageEntry } from './chat_entries'
import type { RoomChatMessage, SystemLine } from './room_types'

// Local times, as the panel shows them.
const at = (day: number, hours: number, minutes: number) => new Date(2026, 11, day, hours, minutes).toISOString()
const message = (id: string, userId: string, createdAt: string, fields: Partial<RoomChatMessage> = {}): RoomChatMessage => ({
  id,
  userId,
  name: `u${userId}`,
  body: `m${id}`,
  createdAt,
  ...fields,
})
const sys = (id: string, createdAt: string): SystemLine => ({ id, body: `line ${id}`, createdAt })

function input(chat: RoomChatMessage[], chatSys: SystemLine[] = [], fields: Partial<ChatEntriesInput> = {}): ChatEntriesInput {
  return { chat, chatSys, myId: '1', blockIds: new Set(), reportedPending: new Set(), ...fields }
}

const messages = (entries: ReturnType<typeof chatEntries>) => entries.filter((e): e is Omit<MessageEntry, 'enter'> => e.kind === 'msg')

describe('chat entries', () => {
  it.each([
    { case: 'two minutes apart', second: at(17, 12, 2), between: [], grouped: true },
    { case: 'four minutes apart', second: at(17, 12, 4), between: [], grouped: false },
    { case: 'a system line between', second: at(17, 12, 2), between: [sys('s', at(17, 12, 1))], grouped: false },
    { case: 'a day turning between', second: at(18, 0, 1), first: at(17, 23, 59), between: [], grouped: true },
  ])('groups two messages of one member $case: $grouped', ({ second, between, grouped, first }) => {
    const entries = chatEntries(input([message('a', '2', first ?? at(17, 12, 0)), message('b', '2', second)], between))
    expect(messages(entries).map((e) => e.grouped)).toEqual([false, grouped])
  })

  it('does not group messages of two members', () => {
    const entries = chatEntries(input([message('a', '2', at(17, 12, 0)), message('b', '3', at(17, 12, 1))]))
    expect(messages(entries).map((e) => e.grouped)).toEqual([false, false])
  })

  it('merges lines and messages by time with a separator before each new day', () => {
    const entries = chatEntries(
      input([message('b', '2', at(18, 9, 0)), message('a', '2', at(17, 22, 0))], [sys('s1', at(17, 23, 0)), sys('s0', 'never')]),
    )
    expect(entries.map((e) => e.key)).toEqual(['day:01-01', 's0', 'day:12-17', 'a', 's1', 'day:12-18', 'b'])
  })

  it('leaves out the messages of blocked members', () => {
    const entries = chatEntries(
      input([message('a', '2', at(17, 12, 0)), message('b', '3', at(17, 12, 1))], [], { blockIds: new Set(['3']) }),
    )
    expect(messages(entries).map((e) => e.key)).toEqual(['a'])
  })

  it.each([
    { case: 'mine', userId: '1', fields: {}, mine: true, name: 'u1', initial: 'u', reported: true, ink: false },
    { case: 'another', userId: '2', fields: {}, mine: false, name: 'u2', initial: 'u', reported: false, ink: true },
    { case: 'reported', userId: '3', fields: {}, mine: false, name: 'u3', initial: 'u', reported: true, ink: true },
    {
      case: 'nameless',
      userId: '2',
      fields: { name: '  ', username: '' },
      mine: false,
      name: '  ',
      initial: '队',
      reported: false,
      ink: true,
    },
    {
      case: 'without a name',
      userId: '2',
      fields: { name: undefined },
      mine: false,
      name: '队友',
      initial: '队',
      reported: false,
      ink: true,
    },
    {
      case: 'a name after a blank',
      userId: '2',
      fields: { name: ' 卡门' },
      mine: false,
      name: ' 卡门',
      initial: '卡',
      reported: false,
      ink: true,
    },
  ])('reads $case', ({ userId, fields, mine, name, initial, reported, ink }) => {
    const [entry] = messages(chatEntries(input([message('a', userId, at(17, 8, 5), fields)], [], { reportedPending: new Set(['3']) })))
    expect(entry).toMatchObject({ mine, name, initial, reported, time: '08:05' })
    expect(entry.nameColor === undefined).toBe(!ink)
  })

  it('gives an unreadable time no clock', () => {
    expect(clockLabel('soon')).toBe('')
  })

  it('marks each key as entering the first time only', () => {
    const seen = new Set<string>()
    const first = markEntered(chatEntries(input([message('a', '2', at(17, 12, 0))])), seen)
    const second = markEntered(chatEntries(input([message('a', '2', at(17, 12, 0)), message('b', '2', at(17, 12, 9))])), seen)
    expect(first.map((e) => e.enter)).toEqual([true, true])
    expect(second.map((e) => [e.key, e.enter])).toEqual([
      ['day:12-17', false],
      ['a', false],
      ['b', true],
    ])
  })
})
