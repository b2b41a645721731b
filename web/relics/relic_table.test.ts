import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createRelicLoader, mapRelics, type RelicsAnswer, type RelicState } from './relic_table'
import { POLL_MS } from './shared_load'

const A1 = {
  name: ' 后纪  A1 ',
  tier: '后纪',
  relicName: 'A1',
  rewards: [
    {
      name: '侍刃 Prime 蓝图',
      nameEn: 'Nikana Prime Blueprint',
      marketSlug: 'Nikana_Prime_Blueprint',
      ducats: 25,
      rarity: '稀有',
      chances: { 完整: 0.02, 光辉: '0.1' },
    },
    { nameEn: 'Forma Blueprint', chances: { 完整: 'x' } },
    { name: ' ', nameEn: '' },
  ],
}

describe('mapRelics', () => {
  it('keeps named rewards, fills the English name, the rarity and numbers', () => {
    const [relic] = mapRelics([A1, { name: '古纪 B1', rewards: [{ name: '' }] }, { name: '', rewards: A1.rewards }])
    expect(relic).toEqual({
      name: '后纪 A1',
      tier: '后纪',
      code: 'A1',
      rewards: [
        {
          name: '侍刃 Prime 蓝图',
          nameEn: 'Nikana Prime Blueprint',
          slug: 'nikana_prime_blueprint',
          ducats: 25,
          rarity: '稀有',
          chances: { 完整: 0.02, 光辉: 0.1 },
        },
        { name: 'Forma Blueprint', nameEn: 'Forma Blueprint', slug: '', ducats: 0, rarity: '普通', chances: { 完整: 0 } },
      ],
    })
    expect(mapRelics([A1, { name: '古纪 B1', rewards: [{ name: '' }] }])).toHaveLength(1)
  })
})

describe('loadRelics', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  function setup(answers: (() => unknown)[]) {
    let calls = 0
    const read = async () => answers[Math.min(calls++, answers.length - 1)]() as RelicsAnswer
    const state: RelicState = { status: 'idle', fetchedAt: null, error: null, list: [] }
    const loaded = vi.fn()
    return { state, loaded, load: createRelicLoader({ read, state, loaded }), calls: () => calls }
  }

  it('stops after twelve waits on thirteen "loading" answers and reports ok with the last', async () => {
    const { state, loaded, load, calls } = setup([() => ({ status: 'loading', fetchedAt: 'T', data: [A1] })])
    const done = load()
    expect(load()).toBe(done)
    await vi.advanceTimersByTimeAsync(POLL_MS * 20)
    await expect(done).resolves.toBe('ok')
    expect(calls()).toBe(13)
    expect(state).toMatchObject({ status: 'ok', error: null, fetchedAt: 'T' })
    expect(state.list.map((relic) => relic.name)).toEqual(['后纪 A1'])
    expect(loaded).toHaveBeenCalledTimes(1)
  })

  it.each([
    ['an answer with status error keeps its relics', () => ({ status: 'error', data: [A1] }), 1, '核桃掉落数据部分不可用'],
    ['a failed request empties the list', () => Promise.reject(new Error('无法连接服务器')), 0, '无法连接服务器'],
    ['a failure without a message', () => Promise.reject(new Error('')), 0, '核桃掉落数据同步失败'],
  ])('%s', async (_, answer, count, error) => {
    const { state, load } = setup([answer])
    await expect(load()).resolves.toBe('error')
    expect([state.list.length, state.error]).toEqual([count, error])
    expect(state.fetchedAt).not.toBeNull()
  })
})
