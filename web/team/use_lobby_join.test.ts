import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import JOIN_CHECK from '../../tests/wire/team_join_check.json'
import JOINED from '../../tests/wire/team_room_joined.json'
import { fakeService, reply, type FakeService } from '../shell/bridge/fake_service'
import { resetToast, useToastState } from '../shell/kit/toast'
import { useLobbyJoin } from './use_lobby_join'

const CHECK = 'GET /api/team/rooms/AB12CD/join-check'
const JOIN = 'POST /api/team/rooms/join'
let service: FakeService

async function joinDialog() {
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: {} }] })
  await router.push('/team')
  const join = useLobbyJoin(router)
  join.openJoin()
  return { join, router }
}

beforeEach(() => {
  vi.useFakeTimers({ now: 1_000_000 })
  setActivePinia(createPinia())
  service = fakeService({ [CHECK]: reply(JOIN_CHECK) })
  vi.stubGlobal('fetch', service.fetch)
})

afterEach(() => {
  resetToast()
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

const checks = () => service.sent().filter((call) => call.endsWith('/join-check'))

describe('joining by code in the lobby', () => {
  it('typing a code one character at a time checks once, 250 ms after the sixth', async () => {
    const { join } = await joinDialog()
    for (const typed of ['a', 'ab', 'ab1', 'ab12', 'ab12c', 'ab12cd']) {
      join.typeCode(typed)
      await vi.advanceTimersByTimeAsync(100)
    }
    expect(checks()).toEqual([])
    await vi.advanceTimersByTimeAsync(150)
    expect(checks()).toEqual(['GET /api/team/rooms/AB12CD/join-check'])
    expect(join.code.value).toBe('AB12CD')
  })

  it('an answer for a code no longer in the input is dropped', async () => {
    service.routes[CHECK] = reply({ ...JOIN_CHECK, exists: false })
    const { join } = await joinDialog()
    join.typeCode('ab12cd')
    await vi.advanceTimersByTimeAsync(250)
    join.typeCode('ab12c')
    await vi.advanceTimersByTimeAsync(0)
    expect(join.error.value).toBe('')
  })

  it('a lock only 5 s ahead counts down from 60 s, then checks again and locks again', async () => {
    service.routes[CHECK] = () => reply({ ...JOIN_CHECK, lockedUntilMs: Date.now() + 5_000 })
    const { join } = await joinDialog()
    join.typeCode('AB12CD')
    await vi.advanceTimersByTimeAsync(250)
    expect(join.locked.value).toBe(true)
    expect(join.error.value).toBe('密码错误次数过多，房间码已锁定，请 60 秒后再试')
    await vi.advanceTimersByTimeAsync(59_000)
    expect(join.error.value).toBe('密码错误次数过多，房间码已锁定，请 1 秒后再试')
    await join.join()
    expect(service.callsTo('POST', '/api/team/rooms/join')).toEqual([])
    await vi.advanceTimersByTimeAsync(1_000)
    expect(checks()).toHaveLength(2)
    expect(join.error.value).toBe('密码错误次数过多，房间码已锁定，请 60 秒后再试')
  })

  it('a wrong password locks the code for the time the service gives', async () => {
    service.routes[JOIN] = () => reply({ error: '锁定', code: 'ROOM_PASSWORD_LOCKED', lockedUntilMs: Date.now() + 90_000 }, 403)
    const { join } = await joinDialog()
    join.code.value = 'AB12CD'
    await join.join()
    expect(join.error.value).toBe('密码错误次数过多，房间码已锁定，请 90 秒后再试')
  })

  it('a 429 while joining only toasts; the dialog keeps its state', async () => {
    service.routes[JOIN] = reply({ error: '操作太频繁' }, 429)
    const { join, router } = await joinDialog()
    join.code.value = 'AB12CD'
    join.showPassword.value = true
    join.password.value = 'abc'
    await join.join()
    expect(useToastState().text).toBe('操作太频繁')
    expect([join.open.value, join.showPassword.value, join.password.value, join.error.value]).toEqual([true, true, 'abc', ''])
    expect(router.currentRoute.value.fullPath).toBe('/team')
  })

  it.each([
    { case: 'a character no code has', typed: 'zue!az', shown: 'ZUEAZ', error: '房间码只能包含字母和数字' },
    { case: 'too few characters', typed: 'zue', shown: 'ZUE', error: '请输入 6 位房间码' },
    { case: 'blanks around a pasted short code', typed: ' ab12 ', shown: 'AB12', error: '请输入 6 位房间码' },
  ])('joining with $case says what is wrong and sends nothing', async ({ typed, shown, error }) => {
    const { join } = await joinDialog()
    join.typeCode(typed)
    await join.join()
    expect([join.code.value, join.error.value]).toEqual([shown, error])
    expect(service.sent()).toEqual([])
  })

  it('a joined room leads to its page', async () => {
    service.routes[JOIN] = reply(JOINED)
    const { join, router } = await joinDialog()
    join.code.value = 'ab12cd'
    await join.join()
    expect(join.open.value).toBe(false)
    expect(router.currentRoute.value.fullPath).toBe('/team/AB12CD')
  })
})
