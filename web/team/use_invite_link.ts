// The header's share button: copies a link that opens the room page, carrying the room
// password when this browser session knows it. The link names the service, which a friend
// can open, never the shell's own page origin.
import { onBeforeUnmount, ref } from 'vue'
import { serviceOrigin } from '../account/transport'
import { copyText } from '../shell/clipboard/clipboard'
import { showToast } from '../shell/kit/toast'
import { inviteLink, SHARE_LABEL, SHARE_LABEL_MS, shareOutcome } from './room_invite'
import type { useRoomStore } from './room_store'
import { readFromSession, roomPasswordKey } from './storage_keys'

export function useInviteLink(store: ReturnType<typeof useRoomStore>) {
  const label = ref(SHARE_LABEL)
  let timer: ReturnType<typeof setTimeout> | undefined

  async function copyInviteLink(): Promise<void> {
    const room = store.room
    if (!room) return
    const hasPassword = Boolean(room.hasPassword)
    const password = hasPassword ? readFromSession(roomPasswordKey(room.code)) : ''
    const copied = await copyText(inviteLink(serviceOrigin(), room.code, password))
    const outcome = shareOutcome(copied, hasPassword, password !== '')
    if (outcome.toast) showToast(outcome.toast, 'info')
    label.value = outcome.label
    clearTimeout(timer)
    timer = setTimeout(() => (label.value = SHARE_LABEL), SHARE_LABEL_MS)
  }

  onBeforeUnmount(() => clearTimeout(timer))

  return { label, copyInviteLink }
}
