// A riven listing for the board's tests: an open Acceltra riven of an online seller.
import type { RivenListing } from './riven_estimate'

export function testListing(fields: Partial<RivenListing> = {}): RivenListing {
  return {
    id: '00000000-0000-4000-8000-000000000001',
    weaponSlug: 'acceltra',
    weaponFamily: 'Acceltra',
    traits: [
      { tag: 'WeaponCritChanceMod', zh: '暴击几率', value: 120.5, neg: false },
      { tag: 'WeaponFireIterationsMod', zh: '多重射击', value: 60, neg: false },
      { tag: 'WeaponZoomFovMod', zh: '变焦', value: 30, neg: true },
    ],
    polarity: 'naramon',
    rank: 8,
    maxRank: 8,
    rolls: 3,
    price: 150,
    seller_id: '7',
    seller_name: '卖家甲',
    seller_presence: 'online',
    claimer_id: null,
    claimer_name: null,
    status: 'open',
    created_at: '2026-12-18T08:00:00.000Z',
    matched_until: null,
    grade: 'A',
    est_low: null,
    est_high: null,
    ...fields,
  }
}
