import { describe, expect, it } from 'vitest'
import { readHistory, rememberLookup } from './lookup_history'

describe('the lookup history', () => {
  it.each([
    ['a new name goes first', ['古纪 A1', '古纪 A2'], '中纪 B1', ['中纪 B1', '古纪 A1', '古纪 A2']],
    ['an earlier copy moves to the front', ['古纪 A1', '古纪 A2', '中纪 B1'], '古纪 A2', ['古纪 A2', '古纪 A1', '中纪 B1']],
    ['the sixth name drops the oldest', ['A5', 'A4', 'A3', 'A2', 'A1'], 'A6', ['A6', 'A5', 'A4', 'A3', 'A2']],
    ['a repeat of the newest changes nothing', ['A5', 'A4', 'A3', 'A2', 'A1'], 'A5', ['A5', 'A4', 'A3', 'A2', 'A1']],
  ])('%s', (_, history, name, after) => {
    expect(rememberLookup(history, name)).toEqual(after)
  })

  it.each([
    ['not a list', { 0: '古纪 A1' }, []],
    [
      'names normalised, blanks and non-text left out, first 5 kept',
      [' 古纪  A1 ', '', 7, null, 'A2', 'A3', 'A4', 'A5', 'A6'],
      ['古纪 A1', 'A2', 'A3', 'A4', 'A5'],
    ],
  ])('reads a stored history: %s', (_, stored, history) => {
    expect(readHistory(stored)).toEqual(history)
  })
})
