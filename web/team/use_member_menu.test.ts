import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { PAGE_API_GLOBAL } from '../shell/bridge/page_api'
import { reply } from '../shell/bridge/fake_service'
import OK from '../../tests/wire/social_ok.json'
import RATING_REFUSAL from '../../tests/wire/team_rating_refusal.json'
import { loadRoomPage, member, settle, stateOf } from './room_test_support'

const click = (x: number, y: number) => new MouseEvent('click', { clientX: x, clientY: y })

async function menuIn(room: Parameters<typeof stateOf>[0], answers: Parameters<typeof loadRoomPage>[0] = {}) {
  const page = await loadRoomPage(answers)
  page.store.enter(stateOf(room, [member('1'), member('2', { name: '卡门' })]))
  await settle()
  const { useMemberMenu } = await import('./use_member_menu')
  return { ...page, menu: useMemberMenu(page.store) }
}

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-12-17T12:00:00Z') })
  vi.spyOn(console, 'debug').mockImplementation(() => undefined)
})

afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
  vi.restoreAllMocks()
  Reflect.deleteProperty(window, PAGE_API_GLOBAL)
})

describe('the member menu of the room page', () => {
  it('never opens on the user and opens on another member at the click', async () => {
    const page = await menuIn({ hostUserId: '1' })
    page.menu.fromSeat(member('1'), click(5, 5))
    expect(page.menu.props.value.open).toBe(false)
    page.menu.fromSeat(page.store.memberById('2')!, click(40, 60))
    expect(page.menu.props.value).toMatchObject({ open: true, x: 40, y: 60, canKick: true, canMute: false, canRate: false, rated: null })
  })

  it('names a chat sender who left by the message and offers no kick', async () => {
    const page = await menuIn({ hostUserId: '1', kind: 'custom', era: '钢铁' })
    page.menu.fromChat({ userId: '9', name: '走了', title: null, event: click(1, 1) })
    expect(page.menu.props.value).toMatchObject({ member: { userId: '9', name: '走了' }, canKick: false, canMute: false })
  })

  it('rates after a settled round and marks the rating of today', async () => {
    const page = await menuIn({ roundNumber: 1, roundState: 'completed' }, { 'POST /api/team/ratings': reply(OK) })
    page.menu.fromSeat(page.store.memberById('2')!, click(1, 1))
    await page.menu.rate(-1)
    expect(page.requests('POST', '/api/team/ratings').map((call) => call.body)).toEqual([
      { roomId: String(page.store.room!.id), ratedId: '2', score: -1 },
    ])
    expect(page.toasts.text).toBe('已给 卡门 差评')
    expect(page.menu.props.value.rated).toBe(-1)
  })

  it('says the service refusal of a rating', async () => {
    const page = await menuIn({ roundNumber: 2 }, { 'POST /api/team/ratings': { status: 409, body: RATING_REFUSAL } })
    page.menu.fromSeat(page.store.memberById('2')!, click(1, 1))
    await page.menu.rate(1)
    expect(page.toasts.text).toBe(RATING_REFUSAL.error)
    expect(page.menu.props.value.rated).toBeNull()
  })
})
