import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { reply } from '../shell/bridge/fake_service'
import { earliestExpiry, refreshDelay } from './hub_cache'
import { loadWorld, NOW, worldAnswer } from './world_test_support'

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, toFake: ['setTimeout', 'setInterval', 'clearTimeout', 'clearInterval', 'Date'] })
})

afterEach(() => {
  vi.useRealTimers()
})

const at = (seconds: number) => new Date(NOW + seconds * 1000).toISOString()

describe('earliestExpiry', () => {
  it.each([
    ['seconds left', { 剩余秒: 20 }, NOW + 20_000],
    ['the soonest of a list', [{ expiry: at(90) }, { expiry: at(30) }, { 剩余秒: 60 }], NOW + 30_000],
    ['keys naming an end', { a: { 到期: at(50), 离开: at(40) }, b: { 到达: at(70) } }, NOW + 40_000],
    ['a time of the hour', { list: [{ 时刻: at(-10) }, { 时刻: at(3600) }] }, NOW + 3_600_000],
    ['only future times', { expiry: at(-5), 剩余秒: 0 }, null],
    ['texts that are no time', { expiry: 'soon', name: at(10) }, null],
    ['nothing', null, null],
  ])('%s', (_, data, expected) => {
    expect(earliestExpiry(worldAnswer(data), NOW)).toBe(expected)
  })

  it('walks at most five levels below the data', () => {
    const deep = (levels: number) => Array.from({ length: levels }).reduce<unknown>((inner) => ({ x: inner }), { 剩余秒: 9 })
    expect(earliestExpiry(worldAnswer(deep(5)), NOW)).toBe(NOW + 9000)
    expect(earliestExpiry(worldAnswer(deep(6)), NOW)).toBeNull()
  })
})

describe('refresh delay', () => {
  it.each([
    ['fissures', [{ 剩余秒: 20 }], 28_000],
    ['fissures', [{ 剩余秒: 2 }], 12_000],
    ['fissures', [{ 剩余秒: 600 }], 45_000],
    ['fissures', [], 45_000],
    ['circuit', {}, 21_600_000],
    ['circuit', { expiry: at(3600) }, 3_608_000],
  ])('%s with %j is asked again after %i ms', (key, data, delay) => {
    expect(refreshDelay(key, worldAnswer(data), NOW)).toBe(delay)
  })
})

describe('loading a module', () => {
  it('sends one request for two loads at once and stamps the receipt', async () => {
    const { service } = await loadWorld({ answers: { 'GET /api/world/fissures': reply(worldAnswer([])) } })
    const { hubEntry, loadHubModule } = await import('./hub_cache')
    await Promise.all([loadHubModule('fissures'), loadHubModule('fissures')])
    expect(service.callsTo('GET', '/api/world/fissures')).toHaveLength(1)
    expect(hubEntry('fissures')).toMatchObject({
      loading: false,
      error: '',
      fetchedAt: NOW,
      resp: { clientAt: new Date(NOW).toISOString() },
    })
  })

  it.each([
    ['an answer without data', reply({ status: 'ok' }), '数据链响应异常'],
    ['a refusal', reply({ code: 'X', error: '上游维护中' }, 503), '上游维护中'],
  ])('keeps the last answer on %s and shows why', async (_, failure, message) => {
    let answer = reply(worldAnswer([{ id: 'a' }]))
    const { service } = await loadWorld({ answers: { 'GET /api/world/fissures': () => answer } })
    const { hubEntry, loadHubModule } = await import('./hub_cache')
    await loadHubModule('fissures')
    answer = failure
    await loadHubModule('fissures')
    expect(service.callsTo('GET', '/api/world/fissures')).toHaveLength(2)
    expect(hubEntry('fissures')).toMatchObject({ error: message, resp: { data: [{ id: 'a' }] } })
  })

  it('asks again only when the heartbeat has passed', async () => {
    const { service } = await loadWorld({ answers: { 'GET /api/world/fissures': reply(worldAnswer([])) } })
    const { ensureFresh } = await import('./hub_cache')
    await ensureFresh('fissures')
    vi.setSystemTime(NOW + 45_000)
    await ensureFresh('fissures')
    expect(service.callsTo('GET', '/api/world/fissures')).toHaveLength(1)
    vi.setSystemTime(NOW + 45_001)
    await ensureFresh('fissures')
    expect(service.callsTo('GET', '/api/world/fissures')).toHaveLength(2)
  })

  it('answers the adversary module here, without the service', async () => {
    const { service } = await loadWorld()
    const { hubEntry, loadHubModule } = await import('./hub_cache')
    await loadHubModule('adversary')
    expect(service.calls).toHaveLength(0)
    expect(hubEntry('adversary').resp?.data).toMatchObject({ codaBatch: expect.stringMatching(/^[AB]$/) })
  })
})
