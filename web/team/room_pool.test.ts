import { describe, expect, it } from 'vitest'
import { normalizeQuote } from '../relics/quote'
import { mapRelics, type RelicReward } from '../relics/relic_table'
import RELICS from '../../tests/wire/relics.json'
import { buildRewardPool, marketNote, poolSummary, type PoolInput } from './room_pool'

const TABLE = mapRelics(RELICS.data)
const byName = (name: string) => TABLE.find((relic) => relic.name === name)

// Two rewards of a made-up relic with chances the cases can reckon with.
const reward = (name: string, chance: number, fields: Partial<RelicReward> = {}): RelicReward => ({
  name,
  nameEn: `${name} en`,
  slug: name.toLowerCase(),
  ducats: 0,
  rarity: '罕见',
  chances: { 完整: chance, 光辉: chance * 2 },
  ...fields,
})
const TEST_RELIC = { name: '古纪 T1', tier: '古纪', code: 'T1', rewards: [reward('Alpha', 0.1), reward('Beta', 0.25, { rarity: '稀有' })] }

interface Market {
  price?: number
  ducats?: number
  ratio?: number
}

function pricing(market: Record<string, Market>): PoolInput['pricing'] {
  return {
    priceOf: (r) => market[r.name]?.price ?? 0,
    ducatsOf: (r) => market[r.name]?.ducats ?? 0,
    ducatPlatRatio: (r) => market[r.name]?.ratio ?? 0,
    chanceAt: (r, refinement) => r.chances[refinement] ?? r.chances['完整'] ?? 0,
  }
}

const member = (name: string, relic: string, refinement = '', dropName = '') => ({ name, relic, refinement, dropName })

function pool(members: PoolInput['members'], { final = false, mode = 'platinum', market = {} as Record<string, Market> } = {}) {
  const relicByName = (name: string) => (name === TEST_RELIC.name ? TEST_RELIC : byName(name))
  return buildRewardPool({ members, final, mode, relicByName, pricing: pricing(market) })
}

describe('buildRewardPool', () => {
  it('two members with the same relic: two sources per reward, party chance 1 - (1 - p)²', () => {
    const rows = pool([member('甲', '古纪 T1', '完整'), member('乙', '古纪 T1', '完整')])
    const alpha = rows.find((row) => row.name === 'Alpha')!
    expect(alpha.chance).toBeCloseTo(0.19, 10)
    expect(alpha.sources.map((s) => s.label)).toEqual(['甲 · 古纪 T1 · 完整', '乙 · 古纪 T1 · 完整'])
    expect(alpha.sourceGroups).toHaveLength(2)
    expect(rows.find((row) => row.name === 'Beta')!.chance).toBeCloseTo(1 - 0.75 * 0.75, 10)
  })

  it('a member without refinement counts as 完整; a refined one reads its own chance; an unknown relic adds no row', () => {
    const rows = pool([member('甲', '古纪 T1'), member('乙', '古纪 T1', '光辉'), member('丙', '古纪 Z9')])
    const alpha = rows.find((row) => row.name === 'Alpha')!
    expect(alpha.sources).toEqual([
      { label: '甲 · 古纪 T1 · 完整', chance: 0.1, count: 1 },
      { label: '乙 · 古纪 T1 · 光辉', chance: 0.2, count: 1 },
    ])
    expect(alpha.chance).toBeCloseTo(1 - 0.9 * 0.8, 10)
    expect(rows).toHaveLength(2)
  })

  it('merges the same reward from different relics by its key, keeping the highest price and ducats', () => {
    const rows = pool([member('甲', '古纪 A1'), member('乙', '古纪 W1')], { market: { 'Forma 蓝图': { price: 3, ducats: 0 } } })
    const forma = rows.filter((row) => row.name === 'Forma 蓝图')
    expect(forma).toHaveLength(1)
    expect(forma[0].sources.map((s) => s.label)).toEqual(['甲 · 古纪 A1 · 完整', '乙 · 古纪 W1 · 完整'])
    expect(rows).toHaveLength(11)
  })

  it('members of the same name and relic make one group counted twice', () => {
    const [first] = pool([member('甲', '古纪 T1'), member('甲', '古纪 T1')])
    expect(first.sourceGroups).toEqual([{ label: '甲 · 古纪 T1 · 完整', chance: 0.1, count: 2 }])
  })

  it.each([
    { mode: 'platinum', order: ['Beta', 'Alpha'], score: '9p' },
    { mode: 'ducats', order: ['Alpha', 'Beta'], score: '45 杜卡德金币' },
    { mode: 'ratio', order: ['Alpha', 'Beta'], score: '2.50 / 1白金' },
    { mode: 'anything else', order: ['Beta', 'Alpha'], score: '9p' },
  ])('orders by the room mode ($mode)', ({ mode, order, score }) => {
    const market = { Alpha: { price: 2, ducats: 45, ratio: 2.5 }, Beta: { price: 9, ducats: 15, ratio: 1 } }
    const rows = pool([member('甲', '古纪 T1')], { mode, market })
    expect(rows.map((row) => row.name)).toEqual(order)
    expect(rows[0].scoreText).toBe(score)
    expect(rows.some((row) => row.recommended)).toBe(false)
  })

  it('ratio mode breaks ties by price, then keeps the order of creation', () => {
    const market = { Alpha: { price: 2, ratio: 1 }, Beta: { price: 5, ratio: 1 } }
    expect(pool([member('甲', '古纪 T1')], { mode: 'ratio', market }).map((row) => row.name)).toEqual(['Beta', 'Alpha'])
    expect(pool([member('甲', '古纪 T1')], { mode: 'ratio' }).map((row) => row.name)).toEqual(['Alpha', 'Beta'])
  })

  it('final: only the drops taken, matched by name or English name, chance 0 and the first row recommended', () => {
    const members = [member('甲', '古纪 T1', '', 'Alpha'), member('乙', '古纪 T1', '光辉', 'Beta en'), member('丙', '古纪 T1', '', '别的')]
    const rows = pool(members, { final: true, market: { Alpha: { price: 2 }, Beta: { price: 9 } } })
    expect(rows.map((row) => [row.name, row.chance, row.recommended])).toEqual([
      ['Beta', 0, true],
      ['Alpha', 0, false],
    ])
    expect(rows[0].sources).toEqual([{ label: '乙 · 古纪 T1 · 光辉', chance: null, count: 1 }])
  })

  it('final with a first row of no price, ducats or ratio recommends nothing', () => {
    const rows = pool([member('甲', '古纪 T1', '', 'Alpha')], { final: true })
    expect(rows.map((row) => row.recommended)).toEqual([false])
  })

  it('final with no drop that matches the relic gives no row', () => {
    expect(pool([member('甲', '古纪 T1', '', 'Forma 蓝图')], { final: true })).toEqual([])
  })

  it('takes the tier of the reward rarity', () => {
    const beta = pool([member('甲', '古纪 T1')]).find((row) => row.name === 'Beta')!
    expect([beta.tierLabel, beta.tierCls]).toEqual(['金', 'tier-gold'])
  })
})

const quote = (status: string, price = 0) => normalizeQuote({ slug: `s-${status}-${price}`, status, price })

describe('marketNote', () => {
  it.each([
    { statuses: [['fresh'], ['refreshing'], ['error']], note: '行情后台更新中' },
    { statuses: [['error', 5], ['stale']], note: 'WM 暂不可用，保留旧数据' },
    { statuses: [['error'], ['empty']], note: 'WM 暂不可用' },
    { statuses: [['fresh', 3], ['missing']], note: '数据库旧数据，等待后台更新' },
    { statuses: [['stale', 3]], note: '数据库旧数据，等待后台更新' },
    { statuses: [['empty'], ['empty']], note: '暂无市场报价' },
    { statuses: [['fresh', 3], ['empty']], note: '数据库缓存' },
    { statuses: [], note: '' },
    { statuses: [['unheard-of']], note: '' },
  ])('$statuses -> "$note"', ({ statuses, note }) => {
    expect(marketNote(statuses.map(([status, price]) => quote(String(status), Number(price ?? 0))))).toBe(note)
  })
})

describe('poolSummary', () => {
  const rows = pool([member('甲', '古纪 T1')], { market: { Alpha: { price: 2.5 }, Beta: { price: 9 } } })
  it.each([
    {
      case: 'no relics',
      input: { rows: [], members: [], final: false, completed: false },
      summary: { joined: '0 / 4', topPrice: '--', countLabel: '潜在奖励', count: '0 项', pick: '等待录入', status: '等待加入核桃' },
    },
    {
      case: 'theoretical',
      input: { rows, members: [{ dropName: '' }, { dropName: 'x' }], final: false, completed: false, maxMembers: 6 },
      summary: {
        joined: '2 / 6',
        topPrice: '9p',
        countLabel: '潜在奖励',
        count: '2 项',
        pick: '等待实际出货',
        status: '理论奖励池 · 已录入出货 1/2',
      },
    },
    {
      case: 'final',
      input: { rows, members: [{ dropName: 'x' }], final: true, completed: false },
      summary: {
        joined: '1 / 4',
        topPrice: '9p',
        countLabel: '可选奖励',
        count: '2 项',
        pick: 'Beta',
        status: '实际出货 1/1 · 可按规则选择',
      },
    },
    {
      case: 'final and completed',
      input: { rows, members: [{ dropName: 'x' }], final: true, completed: true },
      summary: { joined: '1 / 4', topPrice: '9p', countLabel: '最终推荐', count: '2 项', pick: 'Beta', status: '最终推荐 · 实际出货 1/1' },
    },
    {
      case: 'final without a row that matched',
      input: { rows: [], members: [{ dropName: 'x' }], final: true, completed: true },
      summary: {
        joined: '1 / 4',
        topPrice: '--',
        countLabel: '最终推荐',
        count: '0 项',
        pick: '等待实际出货',
        status: '最终推荐 · 实际出货 1/1',
      },
    },
  ])('$case', ({ input, summary }) => {
    expect(poolSummary({ maxMembers: undefined, quotes: [], ...input })).toEqual(summary)
  })

  it('the market note follows the status line', () => {
    const summary = poolSummary({
      rows,
      members: [{ dropName: '' }],
      maxMembers: 4,
      final: false,
      completed: false,
      quotes: [quote('fresh', 2)],
    })
    expect(summary.status).toBe('理论奖励池 · 已录入出货 0/1 · 数据库缓存')
  })
})
