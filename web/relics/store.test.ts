import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import ALIASES from '../../tests/wire/aliases.json'
import CATALOG from '../../tests/wire/market_catalog.json'
import QUOTES from '../../tests/wire/market_quotes.json'
import PROFILE from '../../tests/wire/profile_state.json'
import RELICS from '../../tests/wire/relics.json'
import { markSessionActive } from '../account/session'
import { fakeService, reply, type ServiceAnswer } from '../shell/bridge/fake_service'
import { useAuthStore, type AuthUser } from '../account/auth'
import { mirrorKey } from './profile_settings'
import { useRelicStore } from './store'

// The service's answers as it sends them; every request is recorded.
function serve(routes: Record<string, ServiceAnswer>) {
  const service = fakeService(routes)
  vi.stubGlobal('fetch', service.fetch)
  return service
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
    const service = serve({
      'GET /api/relics': reply(RELICS),
      'GET /api/aliases': reply({
        ...ALIASES,
        aliases: [
          { alias: ' 猴子 ', target: 'Wukong' },
          { alias: '', target: 'x' },
        ],
      }),
      'GET /api/market/catalog': reply(CATALOG),
      // Fetched just now, as the service stamps a quote it has just read.
      'GET /api/market/quotes': reply({ ...QUOTES, data: QUOTES.data.map((quote) => ({ ...quote, fetchedAt: new Date().toISOString() })) }),
    })
    const store = useRelicStore()
    const statuses = await Promise.all([store.loadRelics(), store.loadRelics(), store.loadMarketCatalog(), store.loadMarketCatalog()])
    expect(statuses).toEqual(['ok', 'ok', 'ok', 'ok'])
    expect(service.sent()).toEqual(['GET /api/aliases', 'GET /api/relics', 'GET /api/market/catalog'])
    expect(store.resolveRelicName('lith-a1')).toBe('古纪 A1')
    expect(store.searchRewards('猴子').map((entry) => entry.nameEn)).toEqual(['Wukong Prime Blueprint'])
    expect(store.slugFromName('螺钉双枪 Prime 连接器')).toBe('akbolto_prime_link')
    const rewards = store.relicRewards('中纪 B1')
    await store.ensureQuotes(rewards.map(store.slugOf))
    expect(service.sent().at(-1)).toMatch(/^GET \/api\/market\/quotes\?slugs=banshee_prime_chassis_blueprint%2C/)
    expect(store.priceOf(rewards[0])).toBe(50)
    expect(store.quoteFreshness(rewards.slice(0, 1))).toMatchObject({ mode: 'countdown' })
  })

  it('reads the drop table and the catalogue once for every page that asks, unless a read failed', async () => {
    const service = serve({
      'GET /api/relics': reply(RELICS),
      'GET /api/aliases': reply(ALIASES),
      'GET /api/market/catalog': reply(CATALOG, 500),
    })
    const store = useRelicStore()
    await store.ensureTables()
    service.routes['GET /api/market/catalog'] = reply(CATALOG)
    await store.ensureTables()
    await store.ensureTables()
    expect(service.callsTo('GET', '/api/relics')).toHaveLength(1)
    expect(service.callsTo('GET', '/api/market/catalog')).toHaveLength(2)
    expect(store.catalogState.status).toBe('ok')
  })

  it("drops the previous user's profile and mirror as soon as the account changes", async () => {
    serve({ 'GET /api/profile/state': reply({ ...PROFILE, settings: { history: ['古纪 A1'] } }) })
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
