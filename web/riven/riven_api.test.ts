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
