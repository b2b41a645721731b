import { afterEach, describe, expect, it, vi } from 'vitest'
import PROFILE from '../../tests/wire/profile_settings_put.json'
import QUOTES from '../../tests/wire/market_quotes.json'
import { fakeService, reply } from '../shell/bridge/fake_service'
import { relicsApi } from './relics_api'

afterEach(() => vi.unstubAllGlobals())

describe('relic and market paths', () => {
  it.each([
    { call: () => relicsApi.quotes(['a_b', 'c']), sent: 'GET /api/market/quotes?slugs=a_b%2Cc', body: undefined },
    { call: () => relicsApi.quotes(['x'], true), sent: 'GET /api/market/quotes?slugs=x&refresh=1', body: undefined },
    // A key from a page must not be able to name another path.
    {
      call: () => relicsApi.setProfileSetting('../state?x=1', 3),
      sent: 'PUT /api/profile/settings/..%2Fstate%3Fx%3D1',
      body: { value: 3 },
    },
  ])('sends $sent', async ({ call, sent, body }) => {
    const service = fakeService({ 'GET /api/market/quotes': reply(QUOTES), 'PUT /api/profile/settings/..%2Fstate%3Fx%3D1': reply(PROFILE) })
    vi.stubGlobal('fetch', service.fetch)
    await call()
    expect(service.sent()).toEqual([sent])
    expect(service.calls[0].body).toEqual(body)
  })
})
