import { afterEach, describe, expect, it, vi } from 'vitest'
import STATS from '../../tests/wire/trade_stats.json'
import TOO_MANY from '../../tests/wire/trade_too_many_slugs.json'
import { ApiError } from '../account/api_error'
import { fakeService, reply } from '../shell/bridge/fake_service'
import { TRADE_ERRORS } from './error_codes'
import { trade } from './trade_api'

afterEach(() => vi.unstubAllGlobals())

describe('market statistics', () => {
  it('asks for the slugs joined by commas and reads the figures per slug', async () => {
    const service = fakeService({ 'GET /api/trade/stats': reply(STATS) })
    vi.stubGlobal('fetch', service.fetch)
    const answer = await trade.stats(['wukong_prime_blueprint', 'forma_blueprint'])
    expect(service.sent()).toEqual(['GET /api/trade/stats?slugs=wukong_prime_blueprint%2Cforma_blueprint'])
    expect(answer.stats.wukong_prime_blueprint).toEqual({ sellLow: 0, buyHigh: 0, sellCount: 0, buyCount: 0 })
  })

  it('gives an empty map for no slugs without asking', async () => {
    const service = fakeService()
    vi.stubGlobal('fetch', service.fetch)
    expect(await trade.stats([])).toEqual({ stats: {} })
    expect(service.calls).toEqual([])
  })

  it("rejects with the service's code when it refuses the list", async () => {
    vi.stubGlobal('fetch', fakeService({ 'GET /api/trade/stats': reply(TOO_MANY, 400) }).fetch)
    const refused = await trade.stats(['a']).catch((error: unknown) => error)
    expect(refused).toBeInstanceOf(ApiError)
    expect((refused as ApiError).status).toBe(400)
    expect((refused as ApiError).payload).toMatchObject({ code: TRADE_ERRORS.tooManySlugs })
  })
})

describe('market paths', () => {
  it.each([
    ['a trader by name', () => trade.profile('a b/c'), 'GET /api/user/a%20b%2Fc'],
    ['a book', () => trade.book('ash_prime_set'), 'GET /api/trade/book?slug=ash_prime_set'],
    ['taxes', () => trade.taxes(['ash_prime_set', 'a&b']), 'GET /api/trade/tax?slugs=ash_prime_set,a%26b'],
    ['a claim', () => trade.deal('12', 2, 'base'), 'POST /api/trade/orders/12/deal'],
    ['a release without a claim id', () => trade.release('12'), 'POST /api/trade/orders/12/release'],
    ['a withdrawal', () => trade.cancel('1/2'), 'DELETE /api/trade/orders/1%2F2'],
  ])('%s goes to its path, encoded', async (_case, call, sent) => {
    const service = fakeService({ [sent.split('?')[0]]: reply({}) })
    vi.stubGlobal('fetch', service.fetch)
    await call().catch(() => undefined)
    expect(service.sent()).toEqual([sent])
  })

  it("sends a claim's quantity and option, and a release or confirmation its claim id only when given", async () => {
    const service = fakeService({ 'POST /api/trade/orders/12/deal': reply({}), 'POST /api/trade/orders/12/done': reply({}) })
    vi.stubGlobal('fetch', service.fetch)
    await trade.deal('12', 2, 'base')
    await trade.deal('12', 1, null)
    await trade.done('12', '3')
    await trade.done('12')
    expect(service.calls.map((call) => call.body)).toEqual([{ qty: 2, opt: 'base' }, { qty: 1 }, { claimId: '3' }, {}])
  })
})
