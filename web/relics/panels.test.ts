import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createRelicPanels, PANEL_SAVE_DELAY_MS, type RelicPanelState } from './panels'
import { createPrices } from './prices'
import { normalizeQuote, type Quote } from './quote'
import { mapRelics } from './relic_table'

const relics = mapRelics(
  Array.from({ length: 14 }, (_, i) => ({
    name: `古纪 A${i + 1}`,
    rewards: [
      { nameEn: 'Forma Blueprint', rarity: '普通', ducats: 0, chances: { 完整: 0.2533, 光辉: 0.1667 } },
      { nameEn: 'Lex Prime Barrel', rarity: '罕见', ducats: 45, chances: { 完整: 0.11 } },
      { nameEn: 'Nikana Prime Blueprint', rarity: '稀有', ducats: 65, chances: { 完整: 0.02, 光辉: 0.1 } },
      { nameEn: 'Akstiletto Prime Barrel', rarity: '普通', ducats: 15, chances: { 完整: 0.2533 } },
    ],
  })),
)

function setup(stored: unknown = []) {
  const cache = new Map<string, Quote>(
    [
      { slug: 'forma_blueprint', price: 12 },
      { slug: 'lex_prime_barrel', price: 5, ducats: 45, top10: [{ price: 4 }, { price: 6 }, { price: 8 }] },
      { slug: 'nikana_prime_blueprint', price: 5, ducats: 0 },
    ].map((answer) => [answer.slug, normalizeQuote(answer)]),
  )
  const state: RelicPanelState = { panels: [], restored: false, nextZ: 100 }
  const prices = createPrices(cache, new Map())
  const saved = vi.fn(async () => undefined)
  const ensureQuotes = vi.fn(async () => undefined)
  const panels = createRelicPanels({
    state,
    relicRewards: (name) => relics.find((relic) => relic.name === name)?.rewards ?? [],
    prices,
    ensureQuotes,
    getProfileSetting: async () => stored as never,
    setProfileSetting: saved,
  })
  return { state, panels, prices, saved, ensureQuotes }
}

describe('relic panels', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  it('restores the first 12 stored entries without repeats or unknown relics', async () => {
    const stored = Array.from({ length: 15 }, (_, i) => ({
      relic: `古纪 A${i + 1}`,
      x: '12.5',
      y: null,
      width: 'wide',
      sort: 'price',
      refinement: '金',
    }))
    stored[2] = { ...stored[0], relic: ' 古纪  a1 ' }
    const { state, panels, ensureQuotes } = setup(stored)
    await panels.restoreLookupPanels()
    await panels.restoreLookupPanels()
    expect(state.panels.map((panel) => panel.relic)).toEqual([
      '古纪 A1',
      '古纪 A2',
      ...Array.from({ length: 9 }, (_, i) => `古纪 A${i + 4}`),
    ])
    expect(state.panels[0]).toMatchObject({ x: 12.5, y: null, width: null, height: null, sort: 'price', refinement: '完整', active: false })
    expect(state.panels.filter((panel) => panel.active).map((panel) => panel.relic)).toEqual(['古纪 A12'])
    expect(ensureQuotes).toHaveBeenCalledTimes(11)
  })

  it('opens once per relic, focuses on top, and saves once after a burst of changes', async () => {
    const { state, panels, saved } = setup()
    panels.openRelicPanel('古纪 A1', { x: 10.123, y: 20, sort: 'ducats' })
    panels.openRelicPanel('古纪 A2')
    panels.openRelicPanel('古纪 A1')
    panels.openRelicPanel('古纪 Z9')
    expect(state.panels.map((panel) => [panel.relic, panel.active])).toEqual([
      ['古纪 A1', true],
      ['古纪 A2', false],
    ])
    expect(state.panels[0].z).toBeGreaterThan(state.panels[1].z)
    panels.closeRelicPanel('古纪 A2')
    await vi.advanceTimersByTimeAsync(PANEL_SAVE_DELAY_MS)
    expect(saved).toHaveBeenCalledTimes(1)
    expect(saved).toHaveBeenCalledWith('lookupPanels', [
      { relic: '古纪 A1', x: 10.12, y: 20, width: null, height: null, sort: 'ducats', refinement: '完整' },
    ])
  })

  it.each([
    ['rarity', '光辉', ['Nikana Prime Blueprint', 'Lex Prime Barrel', 'Forma Blueprint', 'Akstiletto Prime Barrel']],
    ['price', '完整', ['Forma Blueprint', 'Nikana Prime Blueprint', 'Lex Prime Barrel', 'Akstiletto Prime Barrel']],
    ['ducats', '完整', ['Lex Prime Barrel', 'Akstiletto Prime Barrel', 'Forma Blueprint', 'Nikana Prime Blueprint']],
  ])('sorts a relic by %s', (sort, refinement, order) => {
    const rows = setup().panels.sortedRelicRewards('古纪 A1', sort, refinement)
    expect(rows.map((row) => row.reward.nameEn)).toEqual(order)
    expect(rows[0].chance).toBe(sort === 'rarity' ? 0.1 : rows[0].reward.chances['完整'])
  })
})

describe('prices', () => {
  it.each([
    // The mean of the cheapest offers is the reference: 45 ducats / 6p.
    ['Lex Prime Barrel', 45, 7.5],
    // A cached quote with 0 ducats overrides the drop table's 65.
    ['Nikana Prime Blueprint', 0, 0],
    // No quote: the record's own ducats, no price to compare against.
    ['Akstiletto Prime Barrel', 15, 0],
  ])('%s', (nameEn, ducats, ratio) => {
    const { prices } = setup()
    const reward = relics[0].rewards.find((each) => each.nameEn === nameEn)
    expect([prices.ducatsOf(reward), prices.ducatPlatRatio(reward)]).toEqual([ducats, ratio])
  })

  it('prices a name with a quantity by its slug', () => {
    expect(setup().prices.priceOf('2 x Forma Blueprint')).toBe(12)
  })
})
