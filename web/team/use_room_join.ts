// The room page's join dialog: a non-member who opened a room's page tries to join at once,
// with an invite's password when the link carried one.
import { ref } from 'vue'
import type { Router } from 'vue-router'
import { showToast } from '../shell/kit/toast'
import { joinFailure } from './join_failure'
import { joinLock } from './join_lock'
import { cleanPassword } from './lobby_rules'
import type { useRoomStore } from './room_store'
import { rememberInSession, roomPasswordKey } from './storage_keys'
import { team } from './team_api'

/** `visit` names the page's current visit; a join answered after the visit ended enters nothing. */
export function useRoomJoin(store: ReturnType<typeof useRoomStore>, router: Router, visit: () => number) {
  const open = ref(false)
  const code = ref('')
  const roomName = ref('')
  const password = ref('')
  const showPassword = ref(false)
  const error = ref('')
  const busy = ref(false)
  const lock = joinLock(error, () => undefined)

  async function begin(given: string, invitePassword = ''): Promise<void> {
    code.value = given
    roomName.value = ''
    showPassword.value = false
    error.value = ''
    open.value = true
    team.joinCheck(given).then(
      (answer) => {
        if (answer?.name && code.value === given) roomName.value = answer.name
      },
      () => undefined,
    )
    password.value = cleanPassword(invitePassword)
    await tryJoin()
  }

  async function tryJoin(): Promise<void> {
    if (lock.locked.value || busy.value) return
    error.value = ''
    busy.value = true
    const sent = password.value
    const mine = visit()
    try {
      const answer = await team.join(sent ? { code: code.value, password: sent } : { code: code.value })
      if (sent) rememberInSession(roomPasswordKey(code.value), sent)
      if (mine !== visit()) return
      lock.stop()
      open.value = false
      store.enter(answer)
    } catch (failure) {
      if (mine !== visit()) return
      const effect = joinFailure(failure, 'room')
      if (effect.lockUntil !== undefined) {
        showPassword.value = false
        lock.start(effect.lockUntil)
      }
      if (effect.error !== undefined) error.value = effect.error
      if (effect.showPassword) showPassword.value = true
      if (effect.toast) showToast(effect.toast, 'error')
      if (effect.close) open.value = false
      if (effect.close || effect.route) lock.stop()
      if (effect.route) {
        open.value = false
        await router.replace(effect.route)
      }
    } finally {
      busy.value = false
    }
  }

  function close(): void {
    open.value = false
    lock.stop()
    if (!store.room) void router.replace('/team')
  }

  return { open, code, roomName, password, showPassword, error, busy, locked: lock.locked, begin, tryJoin, close }
}
