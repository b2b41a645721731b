// What the notification panel does to the social store's bell and the service: reloads,
// optimistic reads and deletions undone by reloading, and the join and knock actions.
import { ref } from 'vue'
import { useRouter } from 'vue-router'
import { socialApi } from '../../social/social_api'
import { useSocialStore, type NotificationItem } from '../../social/social_store'
import { team } from '../../team/team_api'
import { errorMessage } from '../format/error_message'
import { showToast } from '../kit/toast'
import { isRoomCode, localPath } from '../clipboard/room_links'

export function useNotifyActions(closePanel: () => void) {
  const store = useSocialStore()
  const router = useRouter()
  const loading = ref(false)
  const bulkBusy = ref(false)
  const rowBusy = ref(new Set<string>())

  async function reload() {
    loading.value = true
    try {
      const answer = await socialApi.notifications()
      store.notifyItems = answer.items ?? []
      store.unread = answer.unread ?? 0
    } catch {
      // The list stays as it was; the bell is no place for an error.
    } finally {
      loading.value = false
    }
  }

  function markReadLocally(item: NotificationItem) {
    if (item.is_read) return
    item.is_read = true
    store.unread = Math.max(0, store.unread - 1)
    socialApi.markRead({ id: item.id }).catch(() => undefined)
  }

  function go(path: string) {
    closePanel()
    void router.push(path)
  }

  function open(item: NotificationItem) {
    markReadLocally(item)
    const path = localPath(item.link)
    if (path !== undefined) go(path)
  }

  async function bulk(run: () => Promise<void>) {
    if (bulkBusy.value) return
    bulkBusy.value = true
    try {
      await run()
    } finally {
      bulkBusy.value = false
    }
  }

  const readAll = () =>
    bulk(async () => {
      try {
        await socialApi.markRead({ all: true })
        store.unread = 0
        for (const item of store.notifyItems) item.is_read = true
      } catch (error) {
        showToast(errorMessage(error, '操作失败'), 'error')
      }
    })

  const clearAll = () =>
    bulk(async () => {
      const kept = { items: store.notifyItems, unread: store.unread }
      store.notifyItems = []
      store.unread = 0
      try {
        await socialApi.delNotifications({ all: true })
      } catch (error) {
        showToast(errorMessage(error, '清空失败'), 'error')
        store.notifyItems = kept.items
        store.unread = kept.unread
        await reload()
      }
    })

  async function remove(item: NotificationItem) {
    store.notifyItems = store.notifyItems.filter((kept) => kept !== item)
    if (!item.is_read) store.unread = Math.max(0, store.unread - 1)
    try {
      await socialApi.delNotifications({ id: item.id })
    } catch (error) {
      showToast(errorMessage(error, '删除失败'), 'error')
      await reload()
    }
  }

  async function onRow(item: NotificationItem, run: () => Promise<void>) {
    if (rowBusy.value.has(item.id)) return
    rowBusy.value.add(item.id)
    try {
      await run()
    } finally {
      rowBusy.value.delete(item.id)
    }
  }

  // The code comes from the service but ends up in a route: only a real room code may.
  const join = (item: NotificationItem) => {
    const code = item.data?.code
    if (!isRoomCode(code)) return Promise.resolve()
    return onRow(item, async () => {
      markReadLocally(item)
      await team.join({ code }).catch(() => undefined)
      go(`/team/${code}`)
    })
  }

  const knock = (item: NotificationItem, approve: boolean) => {
    const { code, userId, name } = item.data ?? {}
    if (!code || !userId) return Promise.resolve()
    return onRow(item, async () => {
      try {
        const answer = await team.knockResolve(code, userId, approve)
        const text = !approve ? '已婉拒' : answer.ok ? `已放行 ${name || '好友'}` : `放行失败：${answer.reason || '重试'}`
        showToast(text, answer.ok ? 'success' : 'error')
        markReadLocally(item)
      } catch (error) {
        showToast(errorMessage(error, '操作失败'), 'error')
      }
    })
  }

  return { loading, bulkBusy, rowBusy, reload, open, readAll, clearAll, remove, join, knock }
}
