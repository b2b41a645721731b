import { afterEach, describe, expect, it, vi } from 'vitest'
import { fakeService } from '../shell/bridge/fake_service'
import { socialApi } from './social_api'

afterEach(() => vi.unstubAllGlobals())

// Every answer is the service's 404: only the paths sent matter here.
async function sentBy(call: () => Promise<unknown>): Promise<string> {
  const service = fakeService()
  vi.stubGlobal('fetch', service.fetch)
  await call().catch(() => undefined)
  return service.calls.map((sent) => `${sent.method} ${sent.path}${sent.query}`).join()
}

describe('social paths', () => {
  it.each<[string, () => Promise<unknown>]>([
    ['POST /api/friends/ab-12/accept', () => socialApi.friendAccept('ab-12')],
    ['POST /api/friends/..%2Fme%2Fstate/accept', () => socialApi.friendAccept('../me/state')],
    ['DELETE /api/friends/a%3Fb%3D1', () => socialApi.friendRemove('a?b=1')],
    ['GET /api/friends/f-1/messages?before=m%2F1%26x', () => socialApi.chatList('f-1', 'm/1&x')],
    ['GET /api/friends/f-1/messages', () => socialApi.chatList('f-1')],
    ['POST /api/friends/f%231/messages/recall', () => socialApi.chatRecall('f#1', 'm1')],
    ['PUT /api/friends/groups/g%2F1', () => socialApi.groupRename('g/1', 'x')],
    ['POST /api/team/rooms/ABC123/knock', () => socialApi.knock('ABC123')],
  ])('sends %s', async (expected, call) => {
    expect(await sentBy(call)).toBe(expected)
  })

  it('refuses a knock on anything but a room code before any request', async () => {
    expect(await sentBy(() => socialApi.knock('../friends'))).toBe('')
  })

  it("sends a subscription's times only when given", async () => {
    const service = fakeService()
    vi.stubGlobal('fetch', service.fetch)
    await socialApi.putSub({ kind: 'world' }).catch(() => undefined)
    await socialApi.putSub({ kind: 'baro', target: 'x', enabled: false, leadMin: 30, notifyAt: 600 }).catch(() => undefined)
    expect(service.calls.map((call) => call.body)).toEqual([
      { kind: 'world', target: '', enabled: true },
      { kind: 'baro', target: 'x', enabled: false, leadMin: 30, notifyAt: 600 },
    ])
  })
})
