import { beforeAll, describe, expect, it } from 'vitest'
import { loadRivenWeapons } from '../riven/riven_weapons'
import { boardFamilies, cardDelayMs, familyPickerText, matchingFamilies, sellerPresence } from './riven_board'
import { testListing } from './riven_test_listing'

beforeAll(() => loadRivenWeapons(), 60_000)

describe('the board families', () => {
  const listings = [
    testListing({ weaponFamily: 'Acceltra' }),
    testListing({ weaponFamily: 'Ack & Brunt' }),
    testListing({ weaponFamily: 'Acceltra' }),
    testListing({ weaponFamily: 'Zz Unknown' }),
  ]

  it('counts each family under its Chinese name, in Chinese order', () => {
    const zh = ['认知 & 冲击', '迅发电浆炮', 'Zz Unknown'].sort((a, b) => a.localeCompare(b, 'zh'))
    const families = boardFamilies(listings)
    expect(families.map((family) => family.name)).toEqual(zh)
    expect(families.find((family) => family.key === 'Acceltra')?.count).toBe(2)
  })

  it.each([
    ['', ['Acceltra', 'Ack & Brunt', 'Zz Unknown']],
    ['  brunt ', ['Ack & Brunt']],
    ['迅发', ['Acceltra']],
    ['ZZ', ['Zz Unknown']],
    ['nothing', []],
  ])('typed %j keeps %j', (typed, keys) => {
    expect(
      matchingFamilies(boardFamilies(listings), typed)
        .map((family) => family.key)
        .sort(),
    ).toEqual(keys)
  })

  it.each([
    ['', '全部族（4）'],
    ['Acceltra', '迅发电浆炮（2）'],
    ['Gone', '全部族（4）'],
  ])('the closed picker with %j reads %s', (picked, text) => {
    expect(familyPickerText(boardFamilies(listings), picked, 4)).toBe(text)
  })
})

describe('card entry delay', () => {
  it.each([
    [0, 'public', 130],
    [3, 'public', 250],
    [14, 'mine', 560],
    [40, 'profile', 560],
    [40, 'public', 690],
  ] as const)('card %i in %s mode waits %i ms', (index, mode, ms) => {
    expect(cardDelayMs(index, mode)).toBe(ms)
  })
})

it.each([
  ['busy', 'busy'],
  ['offline', 'offline'],
  ['', 'offline'],
  ['lost', 'offline'],
])('seller presence %j counts as %s', (presence, counted) => {
  expect(sellerPresence(testListing({ seller_presence: presence }))).toBe(counted)
})
