import { describe, expect, it } from 'vitest'
import { classifyRoomShot, readLoadout, readRewardChoices } from './room_shot'
import { boxAt } from './shot_test_support'

const NAMES = ['Tenno_Alpha', 'Nova_Pilot', 'Kuva_Lich']
const REWARDS = ['Forma 蓝图', '布莱顿 Prime 枪管', 'Saryn Prime 头部神经光元', 'Trinity Prime 系统', 'forma蓝图', '']

describe('readLoadout', () => {
  it('reads each player column: the name and the first relic line below it', () => {
    const lines = [
      boxAt('Tenno_Alpha', 150, 80),
      boxAt('古纪 A1 遗物 优良', 150, 300),
      boxAt('Nova_Pilot', 650, 80),
      boxAt('中紀 B1 遺物', 650, 300),
      boxAt('中纪 B2 遗物 光辉', 650, 340),
      boxAt('已准备', 1150, 500),
    ]
    expect(readLoadout(lines, NAMES)).toEqual([
      { player: 'Tenno_Alpha', relic: '古纪 A1', refinement: '优良' },
      { player: 'Nova_Pilot', relic: '中纪 B1', refinement: null },
    ])
  })

  it('keeps a column with only a name, or only a relic; a line that is both counts as both', () => {
    const lines = [boxAt('Kuva_Lich', 100), boxAt('后纪 C3 遗物', 600), boxAt('Nova_Pilot 古纪 A1 遗物 光辉', 1100)]
    expect(readLoadout(lines, NAMES)).toEqual([
      { player: 'Kuva_Lich', relic: null, refinement: null },
      { player: '', relic: '后纪 C3', refinement: null },
      { player: 'Nova_Pilot', relic: '古纪 A1', refinement: '光辉' },
    ])
  })
})

describe('readRewardChoices', () => {
  const map = new Map(REWARDS.slice(0, 4).map((name) => [name.toLowerCase().replace(/\s/g, ''), name]))

  it('joins a name split over two lines, and takes the owners from the rest of the column in y order', () => {
    const lines = [
      boxAt('Nova_Pilot', 150, 400),
      boxAt('Saryn Prime 头部', 150, 200),
      boxAt('神经光元', 150, 230),
      boxAt('Tenno_Alpha', 150, 300),
      boxAt('Nova_Pilot', 150, 350),
      boxAt('Forma 蓝图', 650, 200),
    ]
    expect(readRewardChoices(lines, NAMES, map)).toEqual([
      { name: 'Saryn Prime 头部神经光元', owners: ['Tenno_Alpha', 'Nova_Pilot'] },
      { name: 'Forma 蓝图', owners: [] },
    ])
  })

  it('skips a column whose only reward line is marked owned', () => {
    const lines = [boxAt('Forma 蓝图 已拥有', 150, 200), boxAt('Tenno_Alpha', 150, 300), boxAt('Trinity Prime 系统', 650)]
    expect(readRewardChoices(lines, NAMES, map)).toEqual([{ name: 'Trinity Prime 系统', owners: [] }])
  })
})

describe('classifyRoomShot', () => {
  const rewardScreen = [
    boxAt('Forma 蓝图', 100),
    boxAt('Kuva_Lich', 100, 140),
    boxAt('布莱顿 Prime 枪管', 600),
    boxAt('Trinity Prime 系统', 1100),
  ]

  it.each([
    { case: 'no lines', lines: [], kind: 'unknown' },
    {
      case: 'a relic with its player',
      lines: [boxAt('Tenno_Alpha', 100, 50), boxAt('古纪 A1 遗物', 100, 300), ...rewardScreen.slice(2)],
      kind: 'loadout',
    },
    { case: 'two rewards and no relic', lines: rewardScreen, kind: 'rewards' },
    {
      case: 'a relic and no player, with fewer than two rewards',
      lines: [boxAt('古纪 A1 遗物', 100), boxAt('Forma 蓝图', 1000)],
      kind: 'loadout',
    },
    {
      case: 'two rewards beat a relic without a player',
      lines: [boxAt('Forma 蓝图', 100), boxAt('布莱顿 Prime 枪管', 600), boxAt('古纪 A1 遗物', 1100)],
      kind: 'rewards',
    },
    {
      case: 'an owned reward and a single other: one entry is no reward screen',
      lines: [boxAt('Forma 蓝图 已拥有', 100), boxAt('Trinity Prime 系统', 1000)],
      kind: 'unknown',
    },
    { case: 'only names', lines: [boxAt('Tenno_Alpha', 100), boxAt('Nova_Pilot', 1000)], kind: 'unknown' },
  ])('$case: $kind', ({ lines, kind }) => {
    expect(classifyRoomShot(lines, NAMES, REWARDS).kind).toBe(kind)
  })

  it('an unknown screen carries every recognised text; a reward keeps the first spelling of its key', () => {
    const texts = ['Forma 蓝图 已拥有', 'Trinity Prime 系统']
    expect(classifyRoomShot([boxAt(texts[0], 100), boxAt(texts[1], 1000)], NAMES, REWARDS)).toEqual({ kind: 'unknown', lines: texts })
    const result = classifyRoomShot([boxAt('FORMA蓝图', 100), boxAt('Trinity Prime 系统', 1000)], NAMES, REWARDS)
    expect(result).toEqual({
      kind: 'rewards',
      rewards: [
        { name: 'Forma 蓝图', owners: [] },
        { name: 'Trinity Prime 系统', owners: [] },
      ],
    })
  })
})
