import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createCatalogLoader, mapCatalogItem, type CatalogAnswer, type CatalogLookups, type CatalogState } from './catalog'
import { POLL_MS } from './shared_load'

describe('mapCatalogItem', () => {
  it.each([
    [
      { slug: ' Forma_Blueprint ', name: 'Forma 蓝图', names: ['Forma 蓝图', '', 'Forma Blueprint'] },
      { slug: 'forma_blueprint', names: ['Forma 蓝图', 'Forma Blueprint'], ducats: 0, tags: [] },
    ],
    [
      { slug: 'x', maxRank: 0, masteryRank: 0, tradingTax: -1, thumb: '', rarity: 'rare', tags: [1, 'prime'] },
      { slug: 'x', maxRank: 0, rarity: 'rare', tags: ['1', 'prime'] },
    ],
    [{ slug: 'bad-slug' }, null],
    [{ slug: '' }, null],
  ])('%o', (answer, expected) => {
    const item = mapCatalogItem(answer)
    if (expected === null) return expect(item).toBeNull()
    expect(item).toMatchObject(expected)
    expect(Object.keys(item ?? {})).not.toContain('thumb')
    expect(Object.keys(item ?? {})).not.toContain('masteryRank')
  })
})

describe('loadMarketCatalog', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  function setup(answers: (() => unknown)[]) {
    let calls = 0
    const read = async () => answers[Math.min(calls++, answers.length - 1)]() as CatalogAnswer
    const state: CatalogState = { status: 'idle', fetchedAt: null, error: null, items: [], count: 0 }
    const lookups: CatalogLookups = { slugs: new Set(), nameKeys: new Set(), slugByNameKey: new Map() }
    return { state, lookups, load: createCatalogLoader({ read, state, lookups }), calls: () => calls }
  }

  it('waits while the service builds the catalogue, then maps names to slugs (first item wins)', async () => {
    const items = [
      { slug: 'forma_blueprint', name: 'Forma 蓝图', names: ['Forma 蓝图', 'Forma Blueprint'] },
      { slug: 'other', name: 'Forma 蓝图' },
    ]
    const { state, lookups, load, calls } = setup([
      () => ({ count: 0, status: 'loading' }),
      () => ({ count: 2, status: 'ok', fetchedAt: 'T', items }),
    ])
    const done = load()
    await vi.advanceTimersByTimeAsync(POLL_MS)
    await expect(done).resolves.toBe('ok')
    expect(calls()).toBe(2)
    expect(state).toMatchObject({ count: 2, fetchedAt: 'T', error: null })
    expect([...lookups.slugs]).toEqual(['forma_blueprint', 'other'])
    expect(lookups.slugByNameKey.get('forma蓝图')).toBe('forma_blueprint')
    expect(lookups.nameKeys.has('formablueprint')).toBe(true)
  })

  it('keeps the held items when a later load fails, and reports a catalogue still empty as loading', async () => {
    const { state, lookups, load } = setup([
      () => ({ count: 1, items: [{ slug: 'a', name: 'A' }] }),
      () => Promise.reject(new Error('')),
      () => ({ status: 'building' }),
    ])
    await load()
    await expect(load()).resolves.toBe('error')
    expect([state.items.length, state.error, lookups.slugs.has('a')]).toEqual([1, '市场目录读取失败', true])
    await expect(load()).resolves.toBe('loading')
    expect(state.count).toBe(0)
  })
})
