// The social store "social": the notification bell, the user's notification switches and
// subscriptions, and the friends snapshot with presence and unread messages. The per-user
// stream (social_bridge) keeps it live; pages write the parts they edit.
import { defineStore } from 'pinia'
import { ref } from 'vue'
import { notifyCategoryOf } from './notify_categories'
import type { FriendEntry, FriendsSnapshot, NotificationItem, Subscription } from './social_types'

export type { NotificationItem } from './social_types'

export const BELL_ITEMS_KEPT = 20

type Frame = Record<string, unknown>

const text = (value: unknown): string => (typeof value === 'string' ? value : '')

export const useSocialStore = defineStore('social', () => {
  const unread = ref(0)
  const notifyItems = ref<NotificationItem[]>([])
  const prefs = ref<Record<string, boolean>>({})
  const prefsLoaded = ref(false)
  const subs = ref<Subscription[]>([])
  /** Minutes after midnight; null reads as 23:30. */
  const subDefaultAt = ref<number | null>(null)
  const friends = ref<FriendsSnapshot | null>(null)
  /** Set to ask the notification panel to open; the panel clears it. */
  const bellOpen = ref(false)

  const prefOn = (kind: string): boolean => prefs.value[notifyCategoryOf(kind)] !== false
  const subscribed = (kind: string, target = ''): boolean =>
    subs.value.some((sub) => sub.enabled && sub.kind === kind && sub.target === target)
  const friendPresence = (userId: unknown): FriendEntry | null =>
    friends.value?.friends.find((friend) => String(friend.userId) === String(userId)) ?? null

  function onNotificationFrame(frame: Frame): void {
    unread.value += 1
    if (frame.id === undefined || frame.id === null || frame.id === '') return
    const item: NotificationItem = {
      id: String(frame.id),
      kind: text(frame.kind) || 'general',
      title: text(frame.title),
      body: text(frame.body),
      link: text(frame.link),
      is_read: false,
      created_at: text(frame.created_at) || new Date().toISOString(),
    }
    notifyItems.value = [item, ...notifyItems.value].slice(0, BELL_ITEMS_KEPT)
  }

  function onFriendPresence(frame: Frame): void {
    const friend = friendPresence(frame.userId)
    if (!friend) return
    for (const field of ['ingame', 'online', 'lfg', 'away'] as const) {
      if (frame[field] !== undefined) friend[field] = Boolean(frame[field])
    }
    if (frame.lfg !== undefined && !frame.lfg) friend.lfgNote = ''
    if (typeof frame.signature === 'string') friend.signature = frame.signature
  }

  function onFriendOnline(frame: Frame): void {
    const friend = friendPresence(frame.userId)
    if (!friend) return
    friend.online = true
    friend.away = false
  }

  /** Signed out: nothing of the last user stays; the subscription time and the panel request do. */
  function reset(): void {
    unread.value = 0
    notifyItems.value = []
    prefs.value = {}
    prefsLoaded.value = false
    subs.value = []
    friends.value = null
  }

  return {
    unread,
    notifyItems,
    prefs,
    prefsLoaded,
    subs,
    subDefaultAt,
    friends,
    bellOpen,
    prefOn,
    subscribed,
    friendPresence,
    onNotificationFrame,
    onFriendPresence,
    onFriendOnline,
    reset,
  }
})
