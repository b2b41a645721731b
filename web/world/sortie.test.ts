import { describe, expect, it } from 'vitest'
import { bossMark } from './sortie'

describe('boss marks', () => {
  it.each([
    ['SORTIE_BOSS_VOR', '沃尔上尉', 'VOR'],
    ['SORTIE_BOSS_LEPHANTIS', '', 'LEP'],
    ['SORTIE_BOSS_ARCHON_AMAR', '阿玛', 'AMA'],
    ['', 'Kela De Thaym', 'KEL'],
    ['SORTIE_BOSS_42', '凯拉 德 泰姆', '凯拉'],
    [undefined, undefined, '?'],
    ['', '   ', '?'],
  ])('%s / %s marks %s', (key, boss, mark) => {
    expect(bossMark(key, boss)).toBe(mark)
  })
})
