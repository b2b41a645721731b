// The host's settings dialog: the form is refilled at every opening from the room as it is
// then; what others change while it is open is not merged.
import { computed, reactive, ref } from 'vue'
import { cleanPassword } from './lobby_rules'
import type { RoomPage } from './room_page'
import {
  blankSettingsForm,
  CUSTOM_PICK,
  customEraOnPick,
  openSettingsForm,
  PASSWORD_RULE_TEXT,
  passwordStateNote,
  passwordWillBeSet,
  ROOM_PASSWORD_RULE,
  roomNameError,
  settingsRequest,
  type SettingsForm,
} from './room_settings'
import { forgetInSession, rememberInSession, roomPasswordKey } from './storage_keys'
import { randomRoomPassword } from './vocab'

export function useRoomSettings(page: Pick<RoomPage, 'store' | 'roundRunning'>) {
  const store = page.store
  const open = ref(false)
  const busy = ref(false)
  const form = reactive<SettingsForm>(blankSettingsForm())

  const hasPassword = computed(() => Boolean(store.room?.hasPassword))
  const passwordSet = computed(() => passwordWillBeSet(hasPassword.value, form.passwordChange))
  const passwordNote = computed(() => passwordStateNote(hasPassword.value, form.passwordChange))
  const eraNote = computed(() => {
    if (page.roundRunning.value) return '本轮进行中，不能切换'
    return store.room?.kind === 'storm' ? '虚空风暴对应纪元；末尾可自定义' : '快捷选纪元，末尾可自定义'
  })

  function openSettings(eraHint = ''): void {
    if (!store.room || !store.isHost) return
    Object.assign(form, openSettingsForm(store.room, { custom: store.isCustom, roundRunning: page.roundRunning.value, eraHint }))
    open.value = true
  }

  function pickCustom(): void {
    if (!store.room) return
    form.customEra = customEraOnPick(form, store.room, store.isCustom)
    form.eraPick = CUSTOM_PICK
  }

  function editPassword(): void {
    form.editingPassword = true
    form.passwordInput = ''
    form.error = ''
  }

  function typePassword(text: string): void {
    form.passwordInput = cleanPassword(text)
  }

  function generatePassword(): void {
    form.passwordInput = randomRoomPassword()
  }

  function acceptPassword(): boolean {
    if (!ROOM_PASSWORD_RULE.test(form.passwordInput)) {
      form.error = PASSWORD_RULE_TEXT
      return false
    }
    form.passwordChange = form.passwordInput
    form.editingPassword = false
    form.error = ''
    return true
  }

  function cancelPassword(): void {
    form.editingPassword = false
    form.passwordInput = ''
  }

  function removePassword(): void {
    form.passwordChange = ''
  }

  async function save(): Promise<void> {
    const room = store.room
    if (!room || busy.value) return
    form.error = roomNameError(form.name)
    if (form.error) return
    if (form.editingPassword && !acceptPassword()) return
    const request = settingsRequest(form, room)
    if ('error' in request) {
      form.error = request.error
      return
    }
    busy.value = true
    try {
      if (!(await store.saveSettings(request.body))) return
      const sent = request.body.password
      if (sent) rememberInSession(roomPasswordKey(room.code), sent)
      else if (sent === '') forgetInSession(roomPasswordKey(room.code))
      open.value = false
    } finally {
      busy.value = false
    }
  }

  return {
    open,
    busy,
    form,
    passwordSet,
    passwordNote,
    eraNote,
    openSettings,
    pickCustom,
    editPassword,
    typePassword,
    generatePassword,
    acceptPassword,
    cancelPassword,
    removePassword,
    save,
  }
}
