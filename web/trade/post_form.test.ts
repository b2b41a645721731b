import { describe, expect, it } from 'vitest'
import { blankForm, formOf, submitOf, withDirection, withScheme, type PostForm } from './post_form'
import { testCatalog, testOrder } from './trade_test_catalog'

const catalog = testCatalog()
const item = (slug: string, fields: Partial<PostForm['items'][number]> = {}) => ({ q: slug, slug, qty: 1, rank: null, ...fields })
const form = (fields: Partial<PostForm>): PostForm => ({ ...blankForm(), ...fields })
const six = ['ember', 'blind_rage', 'ash_prime_set', 'nova_prime_set', 'lex_prime_barrel', 'ash_prime_chassis'].map((slug) => item(slug))

describe('posting refusals, before any request', () => {
  it.each([
    ['a buy order without platinum', form({ dir: 'buy', plat: 0 }), '买单要填白金出价'],
    ['the platinum scheme without platinum', form({ plat: 0 }), '纯白金方案要填白金数量'],
    ['a barter without items', form({ scheme: 'barter' }), '纯换物方案至少要加一件物品'],
    ['a mixed offer without items', form({ scheme: 'mixed', plat: 100, mixPlat: 80 }), '混合抵价要加至少一件抵价物品'],
    ['a mixed offer without a mixed price', form({ scheme: 'mixed', plat: 100, items: [item('ember')] }), '要填混合价（抵后白金）'],
    [
      'a mixed price equal to the base',
      form({ scheme: 'mixed', plat: 100, mixPlat: 100, items: [item('ember')] }),
      '混合价须低于纯白金一口价——不然买家没理由给物品',
    ],
    [
      'six items with platinum',
      form({ scheme: 'mixed', plat: 100, mixPlat: 80, items: six }),
      '交易格子最多 6 格：白金占 1 格，物品最多 5 件',
    ],
    ['an item nobody knows', form({ scheme: 'barter', items: [item('', { q: 'made up' })] }), '未找到物品「made up」，请从联想列表选择'],
  ])('%s', (_case, given, error) => expect(submitOf(given, 'blind_rage', catalog)).toEqual({ error }))
})

describe('posting terms', () => {
  it('accepts a barter of six items with no platinum', () => {
    const decided = submitOf(form({ scheme: 'barter', items: six }), 'blind_rage', catalog)
    expect(decided).toMatchObject({ terms: { plat: 0 } })
    expect('terms' in decided && decided.terms.items).toHaveLength(6)
  })

  it('sends a mixed sell as the mixed price with the base, ranks clamped only where the item has ranks', () => {
    const given = form({
      scheme: 'mixed',
      plat: 100,
      mixPlat: 80,
      subjectRank: '15',
      items: [item('blind_rage', { rank: 14, qty: 2 }), item('ember', { rank: 3 })],
    })
    expect(submitOf(given, 'blind_rage', catalog)).toEqual({
      terms: {
        plat: 80,
        base: 100,
        items: [
          { slug: 'blind_rage', qty: 2, rank: 10 },
          { slug: 'ember', qty: 1 },
        ],
      },
      subjectRank: 10,
    })
  })

  it('sends a buy order as platinum only and no rank for an item without ranks', () => {
    expect(submitOf(form({ dir: 'buy', plat: 12.5, subjectRank: '3' }), 'ember', catalog)).toEqual({
      terms: { plat: 12.5, items: [] },
      subjectRank: null,
    })
  })

  it('fills an edit from the order and picks the scheme from its terms', () => {
    const mixed = formOf(testOrder({ terms: { plat: 80, base: 100, items: [{ slug: 'ember', qty: 1 }] }, subjectRank: 2 }), (slug) =>
      slug.toUpperCase(),
    )
    expect(mixed).toMatchObject({
      plat: 100,
      mixPlat: 80,
      scheme: 'mixed',
      subjectRank: '2',
      items: [{ q: 'EMBER', slug: 'ember', qty: 1, rank: null }],
    })
    expect(formOf(testOrder({ terms: { plat: 0, items: [{ slug: 'ember', qty: 1 }] } }), String).scheme).toBe('barter')
    expect(formOf(testOrder(), String).scheme).toBe('plat')
  })

  it('clears items for the platinum scheme and for a buy, zeroes platinum for a barter, keeps five for a mix', () => {
    const full = form({ plat: 50, mixPlat: 20, items: six })
    expect(withScheme(full, 'plat').items).toEqual([])
    expect(withScheme(full, 'barter')).toMatchObject({ plat: 0, mixPlat: 0 })
    expect(withScheme(full, 'mixed').items).toHaveLength(5)
    expect(withDirection(full, 'buy')).toMatchObject({ dir: 'buy', scheme: 'plat', items: [] })
  })
})
