import { describe, expect, it } from 'vitest'
import { contextText, evidenceHistory, historyLine, parseEvidence, reportText, termText } from './moderation_rules'

const chat = { chatMessage: { body: '出货是假的', author: 'A', context: [{ author: 'B', body: '真的吗' }] } }

describe('report evidence', () => {
  it.each([
    ['an object', chat, chat],
    ['JSON text of an object', JSON.stringify(chat), chat],
    ['unreadable text', '{chatMessage:', null],
    ['JSON text of a list', '[1,2]', null],
    ['JSON text of a number', '42', null],
    ['empty text', '', null],
    ['nothing', null, null],
    ['a list', [chat], null],
  ])('%s', (_case, evidence, read) => {
    expect(parseEvidence(evidence)).toEqual(read)
  })

  it.each([
    ['the detail first', { detail: '挂机不动', evidence: chat }, '挂机不动'],
    ['the chat message of text evidence', { detail: '', evidence: JSON.stringify(chat) }, '出货是假的'],
    ['nothing readable', { detail: null, evidence: 'oops' }, '无文字描述'],
  ])('the card text: %s', (_case, report, text) => {
    expect(reportText(report)).toBe(text)
  })

  it('reads history only when it is a list', () => {
    expect(evidenceHistory(parseEvidence('{"history":"x"}'))).toEqual([])
    expect(evidenceHistory(null)).toEqual([])
  })

  it.each([
    [
      'a round without finish time',
      {
        room_code: 'R1',
        round_number: 3,
        round_finished_at: null,
        member_name: 'A',
        user_id: '1',
        relic: 'Lith A1',
        refinement: 'radiant',
        drop_name: 'Forma',
      },
      '第3轮 · A · Lith A1·radiant · Forma',
    ],
    [
      'an unknown relic',
      {
        room_code: 'R1',
        round_number: 1,
        round_finished_at: null,
        member_name: 'B',
        user_id: '2',
        relic: null,
        refinement: null,
        drop_name: null,
      },
      '第1轮 · B · ?· · ',
    ],
  ])('a snapshot line: %s', (_case, entry, line) => {
    expect(historyLine(entry)).toBe(line)
  })

  it('joins the context lines', () => {
    expect(contextText(chat.chatMessage.context)).toBe('B：真的吗')
    expect(
      contextText([
        { author: 'A', body: '1' },
        { author: 'B', body: '2' },
      ]),
    ).toBe('A：1 ｜ B：2')
  })
})

describe('pages and terms', () => {
  it.each([
    ['1/1', '1/8', '1/1 ～ 1/8'],
    ['1/1', '', '1/1 起永久有效'],
  ])('term %s to "%s"', (start, end, text) => {
    expect(termText(start, end)).toBe(text)
  })
})
