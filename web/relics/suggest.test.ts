import { describe, expect, it } from 'vitest'
import { mapRelics } from './relic_table'
import { numberGroups, relicSuggestItem, suggestKey, type KeyContext, type SuggestItem } from './suggest'

const items = ['古纪 A1', '中纪 A1', 'Saryn Prime 头部神经光元'].map(
  (value, _flat): SuggestItem => ({
    value,
    primary: value,
    secondary: '',
    badge: '',
    badgeColor: '',
    meta: '',
    metaSub: '',
    metaTitle: '',
    _flat,
  }),
)

function context(fields: Partial<KeyContext> & { resolves?: boolean }): KeyContext {
  return { open: true, active: -1, items, firstFallback: true, queryResolves: () => fields.resolves ?? false, ...fields }
}

describe('keys in a suggestion field', () => {
  it.each([
    // Enter takes the active item, else the first (the relic field only).
    ['the active item', context({ active: 1 }), { kind: 'choose', value: '中纪 A1' }],
    ['the first item when none is active', context({}), { kind: 'choose', value: '古纪 A1' }],
    ['no item without the first-item rule', context({ firstFallback: false }), { kind: 'submit' }],
    [
      'the active item without the first-item rule',
      context({ firstFallback: false, active: 2 }),
      { kind: 'choose', value: items[2].value },
    ],
    // A query that already names a relic (or an exact part) is submitted as typed.
    ['a query that resolves', context({ active: 1, resolves: true }), { kind: 'submit' }],
    ['a closed list', context({ open: false, active: 1 }), { kind: 'submit' }],
    ['an empty list', context({ items: [] }), { kind: 'submit' }],
  ])('Enter chooses %s', (_, keys, outcome) => {
    expect(suggestKey('Enter', keys)).toEqual(outcome)
  })

  it.each([
    ['ArrowDown', context({ open: false }), { kind: 'open' }],
    ['ArrowDown', context({ active: -1 }), { kind: 'move', index: 0 }],
    ['ArrowDown', context({ active: 2 }), { kind: 'move', index: 0 }],
    ['ArrowUp', context({ active: 0 }), { kind: 'move', index: 2 }],
    ['ArrowUp', context({ active: -1 }), { kind: 'move', index: 2 }],
    ['ArrowUp', context({ active: 2 }), { kind: 'move', index: 1 }],
    ['ArrowDown', context({ items: [] }), { kind: 'none' }],
    ['Escape', context({}), { kind: 'close' }],
    ['a', context({}), { kind: 'none' }],
  ])('%s moves as the list says', (key, keys, outcome) => {
    expect(suggestKey(key, keys)).toEqual(outcome)
  })
})

describe('suggestion items', () => {
  it('numbers items across groups and drops empty groups', () => {
    const groups = numberGroups([
      { title: '核桃', items: items.slice(0, 2) },
      { title: '套装', items: [] },
      { title: '部件', items: items.slice(2) },
    ])
    expect(groups.map((group) => [group.title, group.items.map((each) => each._flat)])).toEqual([
      ['核桃', [0, 1]],
      ['部件', [2]],
    ])
  })

  const [relic] = mapRelics([
    {
      name: '古纪 A1',
      tier: '古纪',
      rewards: [
        { name: 'Forma 蓝图', nameEn: 'Forma Blueprint', rarity: '普通', chances: {} },
        { name: '史提托双枪 Prime 蓝图', nameEn: 'Akstiletto Prime Blueprint', rarity: '稀有', ducats: 100, chances: {} },
      ],
    },
  ])
  it.each([
    ['a priced gold part', 12.5, { meta: '≈12.5p', metaSub: '金部件估值' }],
    ['an unpriced gold part with ducats', 0, { meta: '100 杜', metaSub: '杜卡德' }],
  ])('a relic with %s', (_, price, meta) => {
    const item = relicSuggestItem('古纪 A1', relic, '中纪', {
      priceOf: () => price,
      priceOfSlug: () => price,
      ducatsOf: (reward) => reward.ducats,
    })
    expect(item).toMatchObject({
      value: '古纪 A1',
      badge: 'A1',
      badgeColor: 'var(--era-lith)',
      secondary: '金部件 · 史提托双枪 Prime 蓝图',
      ...meta,
    })
  })

  it('an unknown relic', () => {
    const item = relicSuggestItem('中纪 Z9', undefined, '中纪', { priceOf: () => 0, priceOfSlug: () => 0, ducatsOf: () => 0 })
    expect(item).toMatchObject({ badge: 'Z9', badgeColor: 'var(--era-neo)', secondary: '查看全部奖励', meta: '' })
  })
})
