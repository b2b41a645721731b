import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { markSessionActive } from '../account/session'
import { useAuthStore, type AuthUser } from '../account/auth'
import { mirrorKey } from './profile_settings'
import { useRelicStore } from './store'

const RELICS = {
  status: 'ok',
  fetchedAt: '2026-12-17T10:00:00Z',
  data: [
    {
      name: '古纪 A1',
      tier: '古纪',
      relicName: 'A1',
      rewards: [
        { name: 'Forma 蓝图', nameEn: 'Forma Blueprint', marketSlug: 'forma_blueprint', rarity: '普通', chances: { 完整: 0.2533 } },
        { name: '侍刃 Prime 蓝图', nameEn: 'Nikana Prime Blueprint', marketSlug: 'nikana_prime_blueprint', rarity: '稀有', ducats: 65, chances: { 完整: 0.02 } },
      ],
    },
  ],
}

// The service's answers by path; every request is counted.
function serve(answers: Record<string, unknown>) {
  const asked: string[] = []
  vi.stubGlobal(
    'fetch',
    vi.fn(async (path: string) => {
      asked.push(path)
      const route = Object.keys(answers).find((prefix) => path.startsWith(prefix))
      return route ? new Response(JSON.stringify(answers[route])) : new Response('{"error":"not found"}', { status: 404 })
    }),
  )
  return asked
}

describe('the relic store', () => {
  beforeEach(() => {
    setActivePinia(createPinia())
    localStorage.clear()
  })
  afterEach(() => {
    vi.unstubAllGlobals()
    markSessionActive(false)
  })

  it('shares one request among parallel loads and builds indexes, nicknames and catalogue names from the answers', async () => {
    const asked = serve({
      '/api/relics': RELICS,
      '/api/aliases': { aliases: [{ alias: ' 武士刀 ', target: 'Nikana' }, { alias: '', target: 'x' }] },
      '/api/market/catalog': { count: 1, items: [{ slug: 'nikana_prime_blueprint', name: '侍刃 Prime 蓝图' }] },
      '/api/market/quotes': { status: 'ok', data: [{ slug: 'nikana_prime_blueprint', price: 30, status: 'fresh', fetchedAt: new Date().toISOString() }] },
    })
    const store = useRelicStore()
    const statuses = await Promise.all([store.loadRelics(), store.loadRelics(), store.loadMarketCatalog(), store.loadMarketCatalog()])
    expect(statuses).toEqual(['ok', 'ok', 'ok', 'ok'])
    expect(asked.filter((path) => path === '/api/relics' || path === '/api/market/catalog' || path === '/api/aliases')).toEqual(['/api/aliases', '/api/relics', '/api/market/catalog'])
    expect(store.resolveRelicName('lith-a1')).toBe('古纪 A1')
    expect(store.searchRewards('武士刀').map((entry) => entry.nameEn)).toEqual(['Nikana Prime Blueprint'])
    expect(store.slugFromName('侍刃 Prime 蓝图')).toBe('nikana_prime_blueprint')
    const rewards = store.relicRewards('古纪 A1')
    await store.ensureQuotes(rewards.map(store.slugOf))
    expect(store.priceOf(rewards[1])).toBe(30)
    expect(store.quoteFreshness(rewards.slice(1))).toMatchObject({ mode: 'countdown' })
  })

  it('drops the previous user\'s profile and mirror as soon as the account changes', async () => {
    serve({ '/api/profile/state': { settings: { history: ['古纪 A1'] } } })
    const auth = useAuthStore()
    auth.user = { id: 'ann' } as AuthUser
    markSessionActive(true)
    const store = useRelicStore()
    expect(await store.getProfileSetting('history', [])).toEqual(['古纪 A1'])
    expect(localStorage.getItem(mirrorKey('ann', 'history'))).not.toBeNull()
    auth.user = null
    markSessionActive(false)
    await nextTick()
    expect(localStorage.getItem(mirrorKey('ann', 'history'))).toBeNull()
    expect(await store.getProfileSetting('history', [])).toEqual([])
  })
})
