// The social store "social": the notification bell and the friends snapshot, as the frame
// reads them. The per-user stream that keeps it live arrives with the social features.
import { defineStore } from 'pinia'
import { ref } from 'vue'

export interface NotificationAction {
  action?: 'join' | 'knock'
  code?: string
  userId?: string
  name?: string
}

export interface NotificationItem {
  id: string
  kind: string
  title: string
  body: string
  link: string
  is_read: boolean
  created_at: string
  data?: NotificationAction
}

export interface FriendEntry {
  userId: string
  unread: number
}

export interface FriendsSnapshot {
  friends: FriendEntry[]
  incoming: unknown[]
}

export const useSocialStore = defineStore('social', () => {
  const unread = ref(0)
  const notifyItems = ref<NotificationItem[]>([])
  const friends = ref<FriendsSnapshot | null>(null)
  /** Set to ask the notification panel to open; the panel clears it. */
  const bellOpen = ref(false)
  return { unread, notifyItems, friends, bellOpen }
})
