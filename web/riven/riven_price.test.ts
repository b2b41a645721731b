import WEAPONS from 'virtual:riven-weapons'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { fakeService, reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import { fetchFamilyListings } from './family_listings'
import { gradeRiven } from './riven_grade'
import { GRADE_FACTORS, estimateRivenPrice, rivenSimilarity, type EstimateTrait } from './riven_price'
import { RIVEN_META } from './riven_meta_table'
import { statByTag } from './riven_stats'

afterEach(() => vi.unstubAllGlobals())

const MS = 'WeaponFireIterationsMod'
const CC = 'WeaponCritChanceMod'
const ZOOM = 'WeaponZoomFovMod'
const acceltra = WEAPONS.find((weapon) => weapon.slug === 'acceltra')!

function listings(answer: ServiceAnswer) {
  const service = fakeService({ 'GET /api/riven/listings': answer })
  vi.stubGlobal('fetch', service.fetch)
  return service
}

const trait = (tag: string, value: number | null = null, neg = false): EstimateTrait => ({ tag, value, neg })

describe('estimateRivenPrice', () => {
  it('bases the band on the family median when no listing is similar', async () => {
    listings(
      reply([
        { price: 100, traits: [ZOOM] },
        { price: 200, traits: [ZOOM] },
      ]),
    )
    const estimate = await estimateRivenPrice({ weaponSlug: 'acceltra', weaponFamily: 'Acceltra', traits: [trait(MS), trait(CC)] })
    // Meta: both positives wanted, demand 0.6 + 0.9 = 1.5; grade A (fit 90, no roll): 0.55 × 90 + 0.45 × 55.
    const demand = 0.6 + (0.9 * 2) / 2
    const price = 150 * Math.min(4, Math.max(0.25, demand * GRADE_FACTORS.A))
    const [low, high] = [Math.floor(price * 0.6), Math.ceil(price * 1.4)]
    expect(estimate).toEqual({
      low,
      high,
      confidence: 'mid',
      basis: [
        `建议价带 ${low}~${high}p（中置信·半宽 ±40%，仅作挂牌参考）`,
        '社区推荐词条 2/2 命中（Acceltra 众包 wantedStats） → 需求系数 ×1.50',
        '评级倾向：A 级（74 分·常规复合形态）· 倾向 0.65 → 评级系数 ×1.45',
        '族基准：同族在售 2 单 · 中位价 150p',
        '同族挂单词条均不相似——不纳入可比锚',
      ],
    })
  })

  it('pulls the price towards the most similar listing and its past estimate', async () => {
    const mine = [trait(MS, 72.4), trait(CC, 100)]
    listings(
      reply({
        items: [
          { price: 300, traits: [trait(MS, 70), trait(CC, 100)], est_low: 250, est_high: 350 },
          { price: 120, traits: [ZOOM] },
        ],
      }),
    )
    const estimate = await estimateRivenPrice({ weaponSlug: 'acceltra', traits: mine, polarity: 'madurai', rolls: 0 })
    const grade = gradeRiven(
      acceltra,
      [MS, CC].map((tag, index) => ({ stat: statByTag(tag)!, value: mine[index].value, neg: false })),
      8,
      RIVEN_META.Acceltra,
    )
    const similarity = 0.7 * (2 / 3) + 0.3 * ((70 / 72.4 + 1) / 2)
    const scaled = 210 * Math.min(4, Math.max(0.25, 1.5 * GRADE_FACTORS[grade.grade!]))
    const weight = Math.min(0.9, Math.max(0.5, 0.5 + 0.4 * similarity))
    const price = (300 ** weight * scaled ** (1 - weight)) ** 0.85 * Math.sqrt(250 * 350) ** 0.15
    expect(estimate.confidence).toBe('high')
    expect([estimate.low, estimate.high]).toEqual([Math.floor(price * 0.78), Math.ceil(price * 1.22)])
    expect(estimate.basis.slice(3)).toEqual([
      '族基准：同族在售 2 单 · 中位价 210p',
      `站内可比：top1 相似单中位 300p（平均相似度 ${Math.round(similarity * 100)}%）`,
      '附注：极性 madurai · 循环 0 次（不进估价模型）',
      '历史估价快照 250~350p 已参考',
    ])
  })

  it('leaves pricing to the user for an unknown weapon without meta or listings', async () => {
    listings(reply([]))
    expect(await estimateRivenPrice({ weaponSlug: 'no_such', weaponFamily: 'No Such', traits: [trait(MS, 50)] })).toEqual({
      low: null,
      high: null,
      confidence: 'low',
      basis: [
        'No Such 无社区推荐表——热需数据缺失',
        '武器未入库——评级与倾向缺失',
        '无同族在售挂单——采用全服通行基准带 80~280p',
        '数据不足，自行定价',
      ],
    })
  })

  it('takes a grade given from elsewhere when it cannot grade', async () => {
    const service = listings(reply([{ price: 200, traits: [MS, CC] }]))
    const estimate = await estimateRivenPrice({ weaponFamily: 'Ack & Brunt', weaponSlug: 'x', traits: [trait(MS)], grade: 'S', score: 85 })
    expect(estimate.basis).toContain('评级倾向：S 级（外部传入·85 分）→ 评级系数 ×1.9')
    expect(estimate.confidence).toBe('mid')
    expect(service.sent()).toEqual(['GET /api/riven/listings?family=Ack+%26+Brunt&status=open'])
  })

  it('leaves the estimated listing out of its own family, so its asking price is no anchor', async () => {
    const own = { id: 'own', price: 900, traits: [MS, CC] }
    const other = { id: 'other', price: 100, traits: [ZOOM] }
    listings(reply([own, other]))
    const input = { weaponSlug: 'acceltra', traits: [trait(MS), trait(CC)] }
    const alone = await estimateRivenPrice({ ...input, listingId: 'own' })
    expect(alone.basis).toContain('族基准：同族在售 1 单 · 中位价 100p')
    expect(alone.basis).toContain('同族挂单词条均不相似——不纳入可比锚')
    const anchored = await estimateRivenPrice(input)
    expect(anchored.basis).toContain('族基准：同族在售 2 单 · 中位价 500p')
    expect(anchored.basis.some((text) => text.startsWith('站内可比：top1 相似单中位 900p'))).toBe(true)
  })

  it('clamps a band below 1 platinum to 1 ~ 2', async () => {
    listings(reply([{ price: 1, traits: [MS, CC] }]))
    const estimate = await estimateRivenPrice({ weaponSlug: 'acceltra', traits: [trait(MS), trait(CC)] })
    expect([estimate.low, estimate.high, estimate.confidence]).toEqual([1, 2, 'high'])
  })

  it('estimates without listings when the market cannot be reached', async () => {
    vi.stubGlobal('fetch', () => Promise.reject(new TypeError('offline')))
    const estimate = await estimateRivenPrice({ weaponSlug: 'acceltra', traits: [trait(MS), trait('暴击几率')] })
    expect(estimate.basis).toContain('无同族在售挂单——采用全服通行基准带 80~280p')
    expect(estimate.low).not.toBeNull()
  })
})

describe('rivenSimilarity', () => {
  it.each([
    ['no shared positive', [trait(MS, 50)], [trait(CC, 50)], 0.3 * 0.5],
    ['one shared, equal values', [trait(MS, 50)], [trait(MS, 50)], 0.7 / 3 + 0.3],
    ['one shared, half the value', [trait(MS, 50)], [trait(MS, 25)], 0.7 / 3 + 0.3 * 0.5],
    ['a shared negative', [trait(MS), trait(ZOOM, null, true)], [trait(MS), trait(ZOOM, null, true)], 0.7 / 3 + 0.3 * 0.5 + 0.05],
    ['three shared', [trait(MS), trait(CC), trait(ZOOM)], [trait(MS), trait(CC), trait(ZOOM)], 0.7 + 0.15],
  ])('%s', (_, mine, theirs, similarity) => {
    expect(rivenSimilarity(mine, theirs)).toBeCloseTo(similarity, 12)
  })
})

describe('fetchFamilyListings', () => {
  it('reads the members a listing may carry under other names', async () => {
    listings(
      reply({
        rows: [
          { plat: '120', stats: [{ stat: ZOOM, val: -5 }, 'WeaponCritChanceMod', { v: 3 }], est: { low: 90, high: '150' } },
          {},
          'junk',
        ],
      }),
    )
    expect(await fetchFamilyListings('Braton')).toEqual([
      {
        id: '',
        price: 120,
        traits: [
          { tag: ZOOM, value: -5, neg: true },
          { tag: CC, value: null, neg: false },
        ],
        estLow: 90,
        estHigh: 150,
      },
    ])
  })

  it('keeps each listing id as text and leaves out the one asked', async () => {
    listings(
      reply([
        { id: 'a', price: 100 },
        { id: 7, price: 120 },
        { id: 'b', price: 140 },
      ]),
    )
    expect((await fetchFamilyListings('Braton')).map((listing) => listing.id)).toEqual(['a', '7', 'b'])
    expect((await fetchFamilyListings('Braton', '7')).map((listing) => listing.id)).toEqual(['a', 'b'])
  })

  it.each([reply(null, 500), reply({ listings: 'none' }), reply(' ')])('answers no listings for a bad answer', async (answer) => {
    listings(answer)
    expect(await fetchFamilyListings('Braton')).toEqual([])
  })
})
