import { describe, expect, it } from 'vitest'
import type { DropSelection } from './record_types'
import { barWidth, clockTime, dropRate, rarityShare, relicEra, roomTime, stockList } from './record_format'

describe('the run record figures', () => {
  it.each([
    { gold: 3, drops: 7, rate: 43 },
    { gold: 1, drops: 8, rate: 13 },
    { gold: 0, drops: 0, rate: 0 },
  ])('$gold gold of $drops drops is $rate%', ({ gold, drops, rate }) => {
    expect(dropRate({ gold, drops })).toBe(rate)
  })

  it.each([
    { count: 3, rounds: 8, share: 37.5 },
    { count: 1, rounds: 3, share: 33.3 },
    { count: 2, rounds: 3, share: 66.7 },
    { count: 5, rounds: 0, share: 0 },
  ])('$count of $rounds rounds is $share%', ({ count, rounds, share }) => {
    expect(rarityShare(count, rounds)).toBe(share)
  })

  it.each([
    { n: 3, first: 6, width: 50 },
    { n: 6, first: 6, width: 100 },
    { n: 1, first: 0, width: 0 },
  ])('a relic used $n times against $first is $width% wide', ({ n, first, width }) => {
    expect(barWidth(n, first)).toBe(width)
  })

  it.each([
    { relic: 'Lith A1', era: 'lith' },
    { relic: 'MESO B2', era: 'meso' },
    { relic: 'Requiem I', era: 'requiem' },
    { relic: '中纪 N1', era: 'neo' },
    { relic: '后纪 A1', era: 'axi' },
    { relic: '先锋 C1', era: 'other' },
    { relic: 'Omnia', era: 'other' },
  ])('$relic is marked $era', ({ relic, era }) => {
    expect(relicEra(relic)).toBe(era)
  })
})

describe('the one-click list', () => {
  const picks = (n: number): DropSelection[] =>
    Array.from({ length: n }, (_, i) => ({ roundNumber: i + 1, itemName: `物品${i + 1}`, slot: 0, stocked: false }))

  it.each([
    { count: 2, text: 'R1·物品1、R2·物品2' },
    { count: 8, text: 'R1·物品1、R2·物品2、R3·物品3、R4·物品4、R5·物品5、R6·物品6、R7·物品7、R8·物品8' },
    { count: 10, text: 'R1·物品1、R2·物品2、R3·物品3、R4·物品4、R5·物品5、R6·物品6、R7·物品7、R8·物品8（等 10 件）' },
  ])('lists $count picks', ({ count, text }) => {
    expect(stockList(picks(count))).toBe(text)
  })
})

describe('pages and times', () => {
  it.each([
    // Local times, whatever the machine's zone.
    { value: new Date(2026, 11, 17, 8, 5).toISOString(), clock: '08:05', room: '12/17 08:05' },
    { value: 'soon', clock: '--', room: '—' },
    { value: undefined, clock: '--', room: '—' },
  ])('$value reads $clock and $room', ({ value, clock, room }) => {
    expect(clockTime(value)).toBe(clock)
    expect(roomTime(value)).toBe(room)
  })
})
