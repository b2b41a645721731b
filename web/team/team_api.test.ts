import { afterEach, describe, expect, it, vi } from 'vitest'
import HEARTBEAT from '../../tests/wire/team_heartbeat.json'
import MESSAGES from '../../tests/wire/team_messages.json'
import { fakeService, reply } from '../shell/bridge/fake_service'
import { team } from './team_api'

afterEach(() => vi.unstubAllGlobals())

describe('team paths', () => {
  it.each(['abc123', 'ABC12', '../me', 'ABC123/leave', 'ABC 12', ''])('refuses %j before any request', async (code) => {
    const service = fakeService()
    vi.stubGlobal('fetch', service.fetch)
    await expect(team.state(code)).rejects.toMatchObject({ message: '房间码无效', status: 400 })
    await expect(team.leave(code)).rejects.toMatchObject({ status: 400 })
    expect(() => team.eventsUrl(code)).toThrow('房间码无效')
    expect(service.calls).toEqual([])
  })

  it('builds query strings with encoded values', async () => {
    const service = fakeService({
      'POST /api/team/rooms/AB12CD/heartbeat': reply(HEARTBEAT),
      'GET /api/team/rooms/AB12CD/messages': reply(MESSAGES),
    })
    vi.stubGlobal('fetch', service.fetch)
    await team.heartbeat('AB12CD', false, true)
    await team.messages('AB12CD', { before: '2026-12-17T12:00:00.000+08:00' })
    await team.messagesAfter('AB12CD', undefined)
    expect(service.sent()).toEqual([
      'POST /api/team/rooms/AB12CD/heartbeat?visible=0&ingame=1',
      'GET /api/team/rooms/AB12CD/messages?limit=50&before=2026-12-17T12%3A00%3A00.000%2B08%3A00',
      'GET /api/team/rooms/AB12CD/messages?limit=100',
    ])
  })
})
