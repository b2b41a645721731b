import { describe, expect, it } from 'vitest'
import { testCatalog, testOrder } from './trade_test_catalog'
import type { TradeClaim } from './trade_types'
import { testListing } from './riven_test_listing'
import { orderWhisperText, rivenWhisperText } from './whisper'

const catalog = testCatalog()
const SITE = 'corvel.lab'
const claim = (fields: Partial<TradeClaim> = {}): TradeClaim => ({
  id: '3',
  takerName: '买家乙',
  qty: 2,
  matchedUntil: '2026-12-18T12:00:00.000Z',
  opt: null,
  ...fields,
})

describe('item-order whisper', () => {
  it('gives the owner of a 15p sell order the whole text for a claim of 2', () => {
    expect(orderWhisperText(catalog, testOrder(), 'owner', claim(), SITE)).toBe(
      '/w 买家乙 你好！我在集市的挂单被你认领：「盲怒 不限等级」x2，单价值 15 白金，共 30 白金；请问现在方便交易吗？(corvel.lab)',
    )
  })

  it.each([
    [
      'the claimer of one unit',
      'taker',
      testOrder(),
      claim({ qty: 1 }),
      '/w 卖家甲 你好！我在集市认领了你的挂单：「盲怒 不限等级」x1，共 15 白金；请问现在方便交易吗？(corvel.lab)',
    ],
    [
      'a ranked subject without ranks in the catalogue',
      'taker',
      testOrder({ slug: 'ember', subjectRank: null, platEq: null, terms: { plat: 40, items: [] } }),
      claim({ qty: 1 }),
      '/w 卖家甲 你好！我在集市认领了你的挂单：「Ember」x1，共 40 白金；请问现在方便交易吗？(corvel.lab)',
    ],
    [
      'a claimer of a mixed offer who chose the base',
      'taker',
      testOrder({ terms: { plat: 80, base: 100, items: [{ slug: 'ember', qty: 1 }] }, platEq: 100, subjectRank: 3 }),
      claim({ opt: 'base' }),
      '/w 卖家甲 你好！我在集市认领了你的挂单：「盲怒 等级 3」x2，单价值 100 白金，共 200 白金；请问现在方便交易吗？(corvel.lab)',
    ],
    [
      'the mixed option, paid to the owner',
      'owner',
      testOrder({ terms: { plat: 80, base: 100, items: [{ slug: 'blind_rage', qty: 2, rank: 5 }] } }),
      claim({ opt: 'mixed', qty: 1 }),
      '/w 买家乙 你好！我在集市的挂单被你认领：「盲怒 不限等级」x1，需要向我支付 80 白金 + 盲怒·等级 5 x2；请问现在方便交易吗？(corvel.lab)',
    ],
    [
      'a buy order written by the owner',
      'owner',
      testOrder({ direction: 'buy', terms: { plat: 0, items: [{ slug: 'ember', qty: 1 }] } }),
      claim(),
      '/w 买家乙 你好！我在集市的挂单被你认领：「盲怒 不限等级」x2，需要向你支付 Ember x1；请问现在方便交易吗？(corvel.lab)',
    ],
    [
      'nothing asked',
      'taker',
      testOrder({ terms: { plat: 0, items: [] }, platEq: null }),
      claim(),
      '/w 卖家甲 你好！我在集市认领了你的挂单：「盲怒 不限等级」x2，免费送；感谢大佬的馈赠什么时候可以交易？(corvel.lab)',
    ],
  ] as const)('%s', (_case, role, order, given, text) => {
    expect(orderWhisperText(catalog, order, role, given, SITE)).toBe(text)
  })

  it('without a claim names the counterparty and counts the claimed quantity, else all', () => {
    const held = testOrder({ claimedQty: 3, counterparty: { name: '丙' } })
    expect(orderWhisperText(catalog, held, 'owner', undefined, SITE)).toContain('/w 丙 你好！')
    expect(orderWhisperText(catalog, held, 'owner', undefined, SITE)).toContain('x3，')
    expect(orderWhisperText(catalog, testOrder(), 'owner', undefined, SITE)).toMatch(/^\/w  你好！.*x5，单价值 15 白金，共 75 白金/)
  })
})

describe('riven whisper', () => {
  const body =
    '「Acceltra 紫卡」+暴击几率 120.5% +多重射击 60% \u2212变焦 30% · 极性 纳拉蒙 · 共 150 白金；请问现在方便交易吗？(corvel.lab)'

  it.each([
    ['seller', testListing({ claimer_name: '买家乙' }), `/w 买家乙 你好！集市紫卡区：你认领了我的紫卡挂单：${body}`],
    ['claimer', testListing({ claimer_name: '买家乙' }), `/w 卖家甲 你好！集市紫卡区：我认领了你的紫卡挂单：${body}`],
    [null, testListing(), `/w 卖家甲 你好！集市紫卡区：我认领了你的紫卡挂单：${body}`],
    ['seller', testListing({ claimer_name: null }), `/w  你好！集市紫卡区：你认领了我的紫卡挂单：${body}`],
  ] as const)('for the %s', (role, listing, text) => {
    expect(rivenWhisperText(listing, role, SITE)).toBe(text)
  })

  it.each([
    ['zenurik', ' · 极性 zenurik · '],
    ['', ' · 极性 — · '],
  ])('names polarity %j by its key, else a dash', (polarity, part) => {
    expect(rivenWhisperText(testListing({ polarity }), 'claimer', SITE)).toContain(part)
  })

  it('writes the stored Chinese names, not the melee ones', () => {
    const listing = testListing({ traits: [{ tag: 'WeaponFireRateMod', zh: '攻击速度', value: 30, neg: false }] })
    expect(rivenWhisperText(listing, 'claimer', SITE)).toContain('」+攻击速度 30% · ')
  })
})
