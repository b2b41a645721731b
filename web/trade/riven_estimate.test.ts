import { beforeAll, describe, expect, it } from 'vitest'
import { loadRivenWeapons } from '../riven/riven_weapons'
import {
  familyZhName,
  listingArray,
  listingBoardStats,
  listingGrade,
  listingRole,
  listingStatusLabel,
  listingWeapon,
  rivenPolarity,
  sortListings,
  type RivenListing,
} from './riven_estimate'
import { testListing } from './riven_test_listing'

beforeAll(() => loadRivenWeapons(), 60_000)

const ids = (listings: RivenListing[]) => listings.map((listing) => listing.id)

describe('listing sort', () => {
  const board = [
    testListing({ id: 'done-cheap', status: 'done', price: 10 }),
    testListing({ id: 'claimed-cheap', status: 'matched', price: 20 }),
    testListing({ id: 'open-dear', price: 300 }),
    testListing({ id: 'closed', status: 'cancelled', price: 5 }),
    testListing({ id: 'open-cheap', price: 100 }),
    testListing({ id: 'claimed', status: 'claimed', price: 400 }),
  ]

  it.each([
    ['price-asc', ['open-cheap', 'open-dear', 'claimed-cheap', 'claimed', 'closed', 'done-cheap']],
    ['price-desc', ['open-dear', 'open-cheap', 'claimed', 'claimed-cheap', 'done-cheap', 'closed']],
  ])('%s keeps open before claimed before done or closed', (key, order) => {
    expect(ids(sortListings(board, key))).toEqual(order)
  })

  it('breaks a price tie by seller presence, then newest first', () => {
    const tied = [
      testListing({ id: 'away-new', seller_presence: 'away', created_at: '2026-12-18T10:00:00Z' }),
      testListing({ id: 'online-old', seller_presence: 'online', created_at: '2026-12-17T10:00:00Z' }),
      testListing({ id: 'online-new', seller_presence: 'online', created_at: '2026-12-18T09:00:00Z' }),
      testListing({ id: 'unknown', seller_presence: 'gone', created_at: '2026-12-18T11:00:00Z' }),
    ]
    expect(ids(sortListings(tied, 'price-asc'))).toEqual(['online-new', 'online-old', 'away-new', 'unknown'])
  })

  it.each([
    ['new', ['b', 'a', 'unparsable']],
    ['something else', ['b', 'a', 'unparsable']],
    ['presence', ['a', 'b', 'unparsable']],
  ])('%s', (key, order) => {
    const listings = [
      testListing({ id: 'unparsable', seller_presence: 'busy', created_at: 'yesterday' }),
      testListing({ id: 'a', seller_presence: 'online', created_at: '2026-12-17T10:00:00Z' }),
      testListing({ id: 'b', seller_presence: 'busy', created_at: '2026-12-18T10:00:00Z' }),
    ]
    expect(ids(sortListings(listings, key))).toEqual(order)
  })

  it('ranks by grade, no grade last, then the dearer first', () => {
    const listings = [
      testListing({ id: 'none', grade: null, weaponSlug: 'no_such', weaponFamily: 'No Such', price: 900 }),
      testListing({ id: 'b-cheap', grade: 'B', price: 50 }),
      testListing({ id: 's-plus', grade: 'S+', price: 10 }),
      testListing({ id: 'b-dear', grade: 'B', price: 60 }),
      testListing({ id: 'd', grade: 'D', price: 999 }),
    ]
    expect(ids(sortListings(listings, 'grade'))).toEqual(['s-plus', 'b-dear', 'b-cheap', 'd', 'none'])
  })

  it('leaves the given list as it was', () => {
    const listings = [testListing({ id: 'x', price: 2 }), testListing({ id: 'y', price: 1 })]
    sortListings(listings, 'price-asc')
    expect(ids(listings)).toEqual(['x', 'y'])
  })
})

describe('listing grade', () => {
  // Acceltra (disposition 0.65), two positives at the top of their band: 1.1 × base × 0.65 × 0.99.
  const topRolls = [
    { tag: 'WeaponDamageAmountMod', zh: '伤害', value: 116.8, neg: false },
    { tag: 'WeaponFireIterationsMod', zh: '多重射击', value: 63.7, neg: false },
  ]

  it.each([
    ['the stored grade', { grade: 'C', traits: topRolls }, 'C'],
    ['graded at rank 8 with a known weapon', { grade: null, traits: topRolls }, 'S+'],
    ['the weapon found by its family', { grade: null, weaponSlug: 'gone', traits: topRolls }, 'S+'],
    ['none without a known weapon', { grade: null, weaponSlug: 'no_such', weaponFamily: 'No Such', traits: topRolls }, null],
    ['none without traits', { grade: null, traits: [] }, null],
    ['a stored text that is no grade', { grade: 'Z', traits: [] }, null],
    [
      'an unknown stat with a name counts as a weak stat',
      { grade: null, traits: [topRolls[0], { tag: 'NewStat', zh: '新词条', value: 50, neg: false }] },
      'S',
    ],
    [
      'an unknown stat without a name is left out',
      { grade: null, traits: [topRolls[0], { tag: 'NewStat', zh: '', value: 50, neg: false }] },
      null,
    ],
  ])('%s', (_, fields, grade) => {
    expect(listingGrade(testListing(fields))).toBe(grade)
  })
})

describe('listing fields', () => {
  it.each([
    [[testListing({ id: 'l' })], ['l']],
    [{ items: [testListing({ id: 'i' })] }, ['i']],
    [{ listings: [testListing({ id: 'g' })] }, ['g']],
    [{ rows: [testListing({ id: 'r' })] }, ['r']],
    [{ items: 'not a list', rows: [testListing({ id: 'r' })] }, ['r']],
    [{ data: [testListing()] }, []],
    [null, []],
    ['text', []],
  ])('list of %j', (answer, listed) => {
    expect(ids(listingArray(answer))).toEqual(listed)
  })

  it.each([
    ['claimed', '已被认领'],
    ['matched', '已被认领'],
    ['done', '已成交'],
    ['cancelled', '已撤下'],
    ['closed', '已撤下'],
    ['open', '在挂'],
    ['whatever', '在挂'],
  ])('status %s reads %s', (status, label) => {
    expect(listingStatusLabel(status)).toBe(label)
  })

  it.each([
    [{ seller_id: '7' }, 7, 'seller'],
    [{ seller_id: '7', claimer_id: '9' }, '9', 'claimer'],
    [{ seller_id: '7', claimer_id: null, claimed_by: '9' }, 9, 'claimer'],
    [{ seller_id: '7', claimer_id: '9' }, '8', null],
    [{ seller_id: '7' }, null, null],
    [{ seller_id: '' }, '', null],
  ])('role in %j of user %j', (fields, user, role) => {
    expect(listingRole(testListing(fields), user)).toBe(role)
  })

  it.each([
    ['Acceltra', '迅发电浆炮'],
    ['Ack & Brunt', '认知 & 冲击'],
    ['No Such', 'No Such'],
  ])('family %s is called %s', (family, name) => {
    expect(familyZhName(family)).toBe(name)
  })

  it('finds the listed weapon by slug, else the first of the family, else none', () => {
    expect(listingWeapon({ weaponSlug: 'acceltra_prime', weaponFamily: 'Acceltra' })?.slug).toBe('acceltra_prime')
    expect(listingWeapon({ weaponSlug: 'gone', weaponFamily: 'Acceltra' })?.family).toBe('Acceltra')
    expect(listingWeapon({ weaponSlug: 'gone', weaponFamily: 'Gone' })).toBeNull()
  })

  it.each([
    ['naramon', '纳拉蒙'],
    ['zenurik', undefined],
    ['', undefined],
  ])('polarity %s', (key, label) => {
    expect(rivenPolarity(key)?.label).toBe(label)
  })
})

describe('board figures', () => {
  const at = (hours: number, minutes: number, seconds: number, day = 18) => new Date(2026, 11, day, hours, minutes, seconds).toISOString()

  it('counts a listing from 00:00:01 today as new, and none from 23:59 the day before', () => {
    const listings = [
      testListing({ created_at: at(0, 0, 1), weaponFamily: 'Acceltra' }),
      testListing({ created_at: at(23, 59, 0, 17), weaponFamily: 'Acceltra' }),
      testListing({ created_at: at(12, 0, 0), status: 'matched', weaponFamily: 'Ack & Brunt' }),
    ]
    expect(listingBoardStats(listings, new Date(2026, 11, 18, 15, 0, 0))).toEqual({ open: 2, today: 2, fams: 2 })
  })

  it('counts nothing on an empty board', () => {
    expect(listingBoardStats([], new Date())).toEqual({ open: 0, today: 0, fams: 0 })
  })
})
