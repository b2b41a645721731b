import { describe, expect, it } from 'vitest'
import type { DropSelection, RoomHistory, RoundDrop } from './record_types'
import { pendingPicks, recordSelectionState, roundHasStock, seatDrops, selectionState, unpickedRounds } from './selection'

const drop = (slot: number | undefined, item: string, name = `u${slot}`): RoundDrop => ({
  slot,
  userId: String(slot),
  name,
  relic: '古纪 A1',
  refinement: '完整',
  drop: item,
  tier: '普通',
})
const pick = (roundNumber: number, itemName: string, slot: number, stocked = false): DropSelection => ({
  roundNumber,
  itemName,
  slot,
  stocked,
})

// Round 2 holds three drops, two of them the same item; round 1 one drop.
function detail(selections: DropSelection[]): RoomHistory {
  return {
    roomId: '7',
    rounds: [
      {
        roundNumber: 2,
        finishedAt: '2026-12-17T12:10:00.000Z',
        drops: [drop(0, 'Forma 蓝图'), drop(1, 'Forma 蓝图'), drop(2, '布莱顿 Prime 枪管')],
      },
      { roundNumber: 1, finishedAt: '2026-12-17T12:00:00.000Z', drops: [drop(0, '布莱顿 Prime 枪管')] },
    ],
    selections,
  }
}

describe('the selection state of a drop', () => {
  it.each([
    { case: 'no pick', picks: [], slot: 1, state: 'none' },
    { case: 'a pick of that seat', picks: [pick(2, 'Forma 蓝图', 1)], slot: 1, state: 'picked' },
    { case: 'the same item picked on another seat', picks: [pick(2, 'Forma 蓝图', 0)], slot: 1, state: 'none' },
    { case: 'a stocked pick', picks: [pick(2, 'Forma 蓝图', 1, true)], slot: 1, state: 'stocked' },
    { case: 'a drop without a seat matches by item', picks: [pick(2, 'Forma 蓝图', 0)], slot: undefined, state: 'picked' },
    { case: 'the same item in another round', picks: [pick(1, 'Forma 蓝图', 1)], slot: 1, state: 'none' },
  ])('$case: $state', ({ picks, slot, state }) => {
    expect(selectionState(picks, 2, 'Forma 蓝图', slot)).toBe(state)
    expect(recordSelectionState(detail(picks), '7', 2, 'Forma 蓝图', slot)).toBe(state)
  })

  it('is none for a detail of another room', () => {
    expect(recordSelectionState(detail([pick(2, 'Forma 蓝图', 1, true)]), 8, 2, 'Forma 蓝图', 1)).toBe('none')
    expect(recordSelectionState(null, '7', 2, 'Forma 蓝图', 1)).toBe('none')
  })
})

describe('the lock and the counts of a room detail', () => {
  it.each([
    { case: 'nothing picked', picks: [], locked2: false, unpicked: 2, pending: 0 },
    { case: 'one pick in round 2', picks: [pick(2, 'Forma 蓝图', 0)], locked2: false, unpicked: 1, pending: 1 },
    {
      case: 'one stocked pick locks round 2',
      picks: [pick(2, 'Forma 蓝图', 0, true), pick(1, '布莱顿 Prime 枪管', 0)],
      locked2: true,
      unpicked: 0,
      pending: 1,
    },
  ])('$case', ({ picks, locked2, unpicked, pending }) => {
    const d = detail(picks)
    expect(roundHasStock(d, '7', 2)).toBe(locked2)
    expect(roundHasStock(d, '7', 1)).toBe(false)
    expect(unpickedRounds(d, '7')).toBe(unpicked)
    expect(pendingPicks(d, '7')).toBe(pending)
    expect([roundHasStock(d, '8', 2), unpickedRounds(d, '8'), pendingPicks(d, '8')]).toEqual([false, 0, 0])
  })
})

describe('the seats of a round', () => {
  it.each([
    { case: 'drops on seats 2 and 0 stay there', drops: [drop(2, 'a'), drop(0, 'b')], seats: ['b', null, 'a', null] },
    {
      case: 'drops without a matching seat fill the free ones in order',
      drops: [drop(1, 'a'), drop(7, 'b'), drop(undefined, 'c')],
      seats: ['b', 'a', 'c', null],
    },
    { case: 'a second drop of a seat moves to a free one', drops: [drop(0, 'a'), drop(0, 'b')], seats: ['a', 'b', null, null] },
    { case: 'no drops: four empty seats', drops: [], seats: [null, null, null, null] },
  ])('$case', ({ drops, seats }) => {
    expect(seatDrops(drops).map((d) => d?.drop ?? null)).toEqual(seats)
  })
})
