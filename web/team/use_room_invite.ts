// The invite dialog: online friends not yet in the room, read afresh at every opening. The
// friendships invited stay marked for as long as the room page lives.
import { ref } from 'vue'
import { socialApi } from '../social/social_api'
import type { FriendEntry } from '../social/social_types'
import { errorMessage } from '../shell/format/error_message'
import { showToast } from '../shell/kit/toast'
import { inviteCandidates } from './room_invite'
import type { useRoomStore } from './room_store'

export function useRoomInvite(store: ReturnType<typeof useRoomStore>) {
  const open = ref(false)
  const loading = ref(false)
  const friends = ref<FriendEntry[]>([])
  const invited = ref<ReadonlySet<string>>(new Set())

  async function openInvite(): Promise<void> {
    open.value = true
    loading.value = true
    try {
      const snapshot = await socialApi.friends()
      friends.value = inviteCandidates(snapshot?.friends ?? [], store.members)
    } catch {
      friends.value = []
    } finally {
      loading.value = false
    }
  }

  async function invite(friend: FriendEntry): Promise<void> {
    try {
      await socialApi.friendInvite(friend.friendshipId)
      invited.value = new Set([...invited.value, friend.friendshipId])
      showToast(`已邀请 ${friend.name}`, 'success')
    } catch (failure) {
      showToast(errorMessage(failure, '邀请失败'), 'error')
    }
  }

  return { open, loading, friends, invited, openInvite, invite }
}
