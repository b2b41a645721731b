import { afterEach, describe, expect, it, vi } from 'vitest'
import { fakeService, reply } from '../shell/bridge/fake_service'
import { rivenApi } from './riven_api'

afterEach(() => vi.unstubAllGlobals())

describe('riven listings query', () => {
  it.each([
    [{ family: 'Ack & Brunt', status: 'open' }, '?family=Ack+%26+Brunt&status=open'],
    [{ family: 'Cobra & Crane Prime?x=1#y' }, '?family=Cobra+%26+Crane+Prime%3Fx%3D1%23y'],
    [{ status: 'active', page: 2 }, '?status=active&page=2'],
    [{}, ''],
  ])('%j', async (query, sent) => {
    const service = fakeService({ 'GET /api/riven/listings': reply([]) })
    vi.stubGlobal('fetch', service.fetch)
    await rivenApi.list(query)
    expect(service.sent()).toEqual([`GET /api/riven/listings${sent}`])
  })
})

describe('riven listing rows', () => {
  const id = '0f0e0d0c-0b0a-4000-8000-000000000001'
  it.each([
    [() => rivenApi.get(id), `GET /api/riven/listings/${id}`],
    [() => rivenApi.get('../my-listings'), 'GET /api/riven/listings/..%2Fmy-listings'],
    [() => rivenApi.claim(id), `POST /api/riven/listings/${id}/claim`],
    [() => rivenApi.release(id), `POST /api/riven/listings/${id}/release`],
    [() => rivenApi.done(id), `POST /api/riven/listings/${id}/done`],
    [() => rivenApi.cancel(id), `POST /api/riven/listings/${id}/cancel`],
    [() => rivenApi.mine(), 'GET /api/riven/my-listings'],
  ])('%#: %s', async (call, sent) => {
    const service = fakeService({ [sent.replace(/\?.*$/, '')]: reply({}) })
    vi.stubGlobal('fetch', service.fetch)
    await call()
    expect(service.sent()).toEqual([sent])
  })
})
