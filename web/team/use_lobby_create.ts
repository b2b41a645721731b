// The lobby's create dialog: the form lives as long as the page, so a closed and reopened
// dialog shows what the user left in it.
import { reactive, ref } from 'vue'
import type { Router } from 'vue-router'
import { normalizeError } from '../account/api_error'
import { errorMessage } from '../shell/format/error_message'
import { showToast } from '../shell/kit/toast'
import { createRequest, newCreateForm, prefillCreateForm } from './lobby_rules'
import { rememberInSession, roomPasswordKey } from './storage_keys'
import { team } from './team_api'

export function useLobbyCreate(router: Router) {
  const open = ref(false)
  const form = reactive(newCreateForm())
  const error = ref('')
  const busy = ref(false)

  function openCreateRoom(era = '', kind = '', name = ''): void {
    error.value = ''
    prefillCreateForm(form, era, kind, name)
    open.value = true
  }

  function chooseKind(kind: typeof form.kind): void {
    form.kind = kind
    if (kind !== 'custom') form.maxMembers = 4
  }

  async function createRoomFlow(): Promise<void> {
    error.value = ''
    const request = createRequest(form)
    if ('error' in request) {
      error.value = request.error
      return
    }
    busy.value = true
    try {
      const answer = await team.createRoom(request.body)
      const code = answer.room.code
      if (request.body.password) rememberInSession(roomPasswordKey(code), request.body.password)
      if (form.mode !== answer.room.recommendMode) await team.settings(code, { recommendMode: form.mode }).catch(() => undefined)
      open.value = false
      await router.push(`/team/${code}`)
    } catch (failure) {
      const { code, status, payload } = normalizeError(failure)
      const roomCode = typeof payload === 'object' && payload !== null ? Reflect.get(payload, 'roomCode') : undefined
      if (code === 'ROOM_ALREADY_IN_ROOM' || (status === 409 && roomCode)) {
        open.value = false
        showToast(errorMessage(failure, '你已在另一个房间中，已为你切回该房间'), 'info')
        if (typeof roomCode === 'string' && roomCode) await router.push(`/team/${roomCode}`)
      } else error.value = errorMessage(failure, '创建失败')
    } finally {
      busy.value = false
    }
  }

  return { open, form, error, busy, openCreateRoom, chooseKind, createRoomFlow }
}
