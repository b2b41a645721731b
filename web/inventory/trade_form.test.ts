import { describe, expect, it } from 'vitest'
import { tradeDoneText, tradeFault, tradeKinds, tradeRows, tradeTouched, type TradeDraft } from './trade_form'

const KNOWN: Record<string, string> = { ash: 'Ash Prime 蓝图', 'ash prime 蓝图': 'Ash Prime 蓝图', loki: 'Loki Prime 蓝图' }
const resolve = (text: string) => KNOWN[text.trim().toLowerCase()] ?? null
const row = (name: string, qty = 1): TradeDraft => ({ name, qty })

describe('the trade form', () => {
  it.each([
    ['rows in order, good', [row('ash', 2), row(''), row('loki', 9999)], null],
    ['an unknown name', [row('ash'), row('自制')], '第 2 行：未收录，请从联想列表选择游戏内物品'],
    ['a quantity of 0', [row('loki', 0)], '第 1 行：数量需为 1–9999'],
    ['a quantity of 10000', [row(''), row('loki', 10000)], '第 2 行：数量需为 1–9999'],
    [
      'only row 2 of an unknown row 2 and a bad row 4',
      [row('ash'), row('自制'), row('loki'), row('ash', 0)],
      '第 2 行：未收录，请从联想列表选择游戏内物品',
    ],
    ['no filled row', [row(''), row('  ', 3)], '先填写至少 1 种物品'],
  ])('%s', (_, rows, fault) => expect(tradeFault(rows, resolve)).toBe(fault))

  it.each([
    [
      [row('ash', 2), row('Ash Prime 蓝图', 1), row('loki')],
      ['Ash Prime 蓝图', 'Loki Prime 蓝图'],
    ],
    [[row('ash', 0), row('自制')], []],
    [[row('')], []],
  ])('kinds of %j', (rows, kinds) => expect(tradeKinds(rows, resolve)).toEqual(kinds))

  it('sends each resolved row with its quantity', () => {
    expect(tradeRows([row('ash', 2), row(''), row('loki', 3)], resolve)).toEqual([
      { item: 'Ash Prime 蓝图', qty: 2 },
      { item: 'Loki Prime 蓝图', qty: 3 },
    ])
  })

  it.each([
    [[row('')], false],
    [[row('', 2)], true],
    [[row('a')], true],
    [[row(''), row('')], true],
  ])('%j has something to clear: %s', (rows, touched) => expect(tradeTouched(rows)).toBe(touched))

  it.each([
    [{ kinds: 2, totalDelta: 7, items: [] }, ['a', 'b', 'c'], '交易登记完成：2 种 · 共 +7 件'],
    [{ kinds: 2, totalDelta: 0 }, ['a'], '交易登记完成：2 种'],
    [{}, ['a', 'b'], '交易登记完成：2 种'],
    [null, ['a'], '交易登记完成：1 种'],
  ])('the toast after %j', (answer, names, text) => expect(tradeDoneText(answer, names)).toBe(text))
})
