import { flushPromises, mount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import SENT_LOBBY from '../../tests/wire/team_lobby.json'
import { PAGE_API_GLOBAL } from '../shell/bridge/page_api'
import { loadRoomPage } from './room_test_support'
import { MIN_SPIN_MS } from './use_lobby_list'
import type { LobbyAnswer, LobbyRoom } from './room_types'
// Loaded once before any case, so that no case's time goes on its first transform.
import './TeamLobby.vue'

// Rows as the service lists them, each another room.
const row = (fields: Partial<LobbyRoom>): LobbyRoom => ({ ...(SENT_LOBBY.rooms[0] as LobbyRoom), isMine: false, ...fields })
const LOBBY: LobbyAnswer = {
  ...SENT_LOBBY,
  rooms: [
    row({ code: 'AAAAAA', name: '满员车', era: '古纪', memberCount: 4, maxMembers: 4 }),
    row({ code: 'BBBBBB', name: '我的车', era: '中纪', memberCount: 4, isMine: true }),
    row({ code: 'CCCCCC', name: '锁了', era: '后纪', memberCount: 1, joinLocked: true }),
    row({ code: 'DDDDDD', name: '看过', era: '安魂', kind: 'storm', memberCount: 2 }),
    row({ code: 'EEEEEE', name: '空车', era: '先锋', memberCount: 1, hasPassword: true }),
  ],
  myRoom: { ...SENT_LOBBY.myRoom, code: 'BBBBBB' },
}

async function openLobby(path: string, observed = '') {
  const page = await loadRoomPage({ 'GET /api/team/lobby': { status: 200, body: LOBBY } })
  if (observed) sessionStorage.setItem('team:lastObserved', observed)
  const { default: TeamLobby } = await import('./TeamLobby.vue')
  const router = createRouter({
    history: createMemoryHistory(),
    routes: [
      { path: '/team', component: TeamLobby },
      { path: '/team/:code', component: { template: '<p>room</p>' } },
    ],
  })
  await router.push(path)
  const view = mount(
    { template: '<router-view />' },
    { global: { plugins: [router], stubs: { PageShell: { template: '<div><slot /></div>' } } }, attachTo: document.body },
  )
  await flushPromises()
  // Done when the first load has settled: its spinner turns for half a second at least, on
  // the test's clock, which moves only when told (waiting on the real one races a busy machine).
  await vi.advanceTimersByTimeAsync(MIN_SPIN_MS)
  await flushPromises()
  expect(view.find('.lobby-list__refresh--spin').exists()).toBe(false)
  return { ...page, router, view }
}

beforeEach(() => {
  vi.useFakeTimers({
    now: new Date('2026-12-17T12:00:00Z'),
    toFake: ['setTimeout', 'setInterval', 'clearTimeout', 'clearInterval', 'Date'],
  })
})

afterEach(() => {
  document.body.innerHTML = ''
  vi.useRealTimers()
  vi.unstubAllGlobals()
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
})

describe('the lobby', () => {
  it('a room query goes straight to the room page without loading the list', async () => {
    const lobby = await openLobby('/team?room=abc123')
    expect(lobby.router.currentRoute.value.fullPath).toBe('/team/ABC123')
    expect(lobby.requests('GET', '/api/team/lobby')).toHaveLength(0)
  })

  it('lists the last observed room first, with each room its action', async () => {
    const lobby = await openLobby('/team', 'dddddd')
    const rows = lobby.view
      .findAll('tbody tr')
      .map((row) => [
        row.attributes('data-code'),
        row.find('td:last-child button').text(),
        row.find('td:last-child button').attributes('disabled') !== undefined,
      ])
    expect(rows).toEqual([
      ['DDDDDD', '继续观察', false],
      ['AAAAAA', '已满员', true],
      ['BBBBBB', '回到房间', false],
      ['CCCCCC', '已限制', true],
      ['EEEEEE', '加入', false],
    ])
    expect(document.body.textContent).toContain('房间码 DDDDDD · 九重天 · 安魂')
  })

  it('the password column tells a room with a password from one without', async () => {
    const lobby = await openLobby('/team')
    const cells = lobby.view.findAll('tbody tr').map((row) => [row.attributes('data-code'), row.get('[data-test=room-password]').text()])
    expect(cells).toEqual([
      ['AAAAAA', '不需要密码'],
      ['BBBBBB', '不需要密码'],
      ['CCCCCC', '不需要密码'],
      ['DDDDDD', '不需要密码'],
      ['EEEEEE', '加密'],
    ])
    expect(lobby.view.find('tr[data-code=EEEEEE] [data-test=room-password] svg').exists()).toBe(true)
  })

  it('loads again every minute while shown, not while hidden', async () => {
    const lobby = await openLobby('/team')
    await vi.advanceTimersByTimeAsync(60_000)
    expect(lobby.requests('GET', '/api/team/lobby')).toHaveLength(1)
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true })
    await vi.advanceTimersByTimeAsync(60_000)
    expect(lobby.requests('GET', '/api/team/lobby')).toHaveLength(2)
    lobby.view.unmount()
    await vi.advanceTimersByTimeAsync(120_000)
    expect(lobby.requests('GET', '/api/team/lobby')).toHaveLength(2)
  })

  it('a create query opens the dialog prefilled', async () => {
    await openLobby('/team?create=Lith&kind=storm&name=fissure')
    expect(document.body.querySelector('.wf-dialog h2')?.textContent).toBe('创建房间')
    expect(document.body.querySelector<HTMLInputElement>('[data-test=create-name]')?.value).toBe('fissure')
    expect([...document.body.querySelectorAll('.team-choice--active')].map((b) => b.textContent?.trim())).toEqual([
      '九重天航道星舰虚空风暴',
      '古纪',
    ])
  })
})
