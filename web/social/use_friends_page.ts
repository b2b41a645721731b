// The friends page's state and actions: the snapshot from the social store, one busy flag for
// every row action, search and pages, knocks, the squad selection, looking for a group, and
// the add and request dialogs.
import { computed, ref, watch } from 'vue'
import { useRouter } from 'vue-router'
import { normalizeError } from '../account/api_error'
import { openChat } from '../shell/bridge/desktop'
import { confirm, html } from '../shell/kit/confirm'
import { showToast } from '../shell/kit/toast'
import { team } from '../team/team_api'
import { filterSortFriends, lfgOnlineFriends } from './friend_lists'
import { FRIENDS_PAGE_SIZE, pageCount, SQUAD_MAX } from './friend_rows'
import { socialApi } from './social_api'
import { useSocialStore } from './social_store'
import type { FriendEntry, FriendRequestEntry } from './social_types'

const failed = (error: unknown) => showToast(normalizeError(error).message, 'error')

export function useFriendsPage() {
  const store = useSocialStore()
  const router = useRouter()
  const busy = ref(false)
  const loading = ref(false)
  const search = ref('')
  const page = ref(1)
  const knocked = ref(new Set<string>())
  const lfg = ref(false)
  const lfgNote = ref('')
  const squad = ref<string[]>([])
  const inline = ref<FriendEntry | null>(null)

  const friends = computed(() => store.friends?.friends ?? [])
  const incoming = computed(() => store.friends?.incoming ?? [])
  const outgoing = computed(() => store.friends?.outgoing ?? [])
  const lfgFriends = computed(() => lfgOnlineFriends(friends.value))
  const listed = computed(() => filterSortFriends(friends.value, search.value))
  const pages = computed(() => pageCount(listed.value.length))
  const shown = computed(() => {
    const at = Math.min(page.value, pages.value)
    return listed.value.slice((at - 1) * FRIENDS_PAGE_SIZE, at * FRIENDS_PAGE_SIZE)
  })
  watch(search, () => (page.value = 1))
  watch(pages, (last) => (page.value = Math.min(page.value, last)))

  async function reload(): Promise<void> {
    if (loading.value) return
    loading.value = true
    try {
      const snapshot = await socialApi.friends()
      store.friends = snapshot
      lfg.value = Boolean(snapshot.me?.lfg)
      lfgNote.value = snapshot.me?.lfgNote ?? ''
    } catch (error) {
      failed(error)
    } finally {
      loading.value = false
    }
  }

  // One row action at a time; a refusal is said with the service's message.
  async function rowAction(run: () => Promise<void>): Promise<void> {
    if (busy.value) return
    busy.value = true
    try {
      await run()
    } catch (error) {
      failed(error)
    } finally {
      busy.value = false
    }
  }

  const join = (code: string) =>
    rowAction(async () => {
      await team.join({ code }).catch(() => undefined)
      await router.push(`/team/${encodeURIComponent(code)}`)
    })

  const knock = (code: string) =>
    rowAction(async () => {
      await socialApi.knock(code)
      knocked.value = new Set([...knocked.value, code])
      showToast('已向房主发送进房申请', 'success')
    })

  const invite = (friend: FriendEntry) =>
    rowAction(async () => {
      const { code } = await socialApi.friendInvite(friend.friendshipId)
      showToast(`已邀请 ${friend.name} 进房 ${code}`, 'success')
    })

  const watchFriend = (friend: FriendEntry) =>
    rowAction(async () => {
      const { watching } = await socialApi.friendWatch(friend.friendshipId, !friend.watching)
      friend.watching = watching
      showToast(watching ? `${friend.name} 上线时会提醒你` : `已关闭 ${friend.name} 的上线提醒`, 'info')
    })

  const remove = (friend: FriendEntry) =>
    rowAction(async () => {
      const sure = await confirm('解除好友', html`确定要和 <b>${friend.name}</b> 解除好友关系吗？<br>解除后可以重新发送好友请求。`, {
        okText: '解除',
        danger: true,
      })
      if (!sure) return
      await socialApi.friendRemove(friend.friendshipId)
      showToast(`已解除 ${friend.name}`, 'success')
      await reload()
    })

  async function chat(friend: FriendEntry): Promise<void> {
    if (await openChat(friend.friendshipId)) return
    inline.value = friend
  }

  async function openFloating(): Promise<void> {
    if (!(await openChat('', 'friends'))) showToast('浏览器模式请在本页管理好友', 'info')
  }

  function toggleSquad(friend: FriendEntry): void {
    const id = friend.friendshipId
    if (squad.value.includes(id)) squad.value = squad.value.filter((chosen) => chosen !== id)
    else if (squad.value.length >= SQUAD_MAX) showToast('开黑最多再带 3 位好友', 'info')
    else if (friend.online) squad.value = [...squad.value, id]
  }

  async function requestAction(run: () => Promise<unknown>, success = ''): Promise<void> {
    try {
      await run()
      if (success) showToast(success, 'success')
      await reload()
    } catch (error) {
      failed(error)
    }
  }

  const accept = (request: FriendRequestEntry) =>
    requestAction(() => socialApi.friendAccept(request.friendshipId), `已添加 ${request.name}`)
  const decline = (request: FriendRequestEntry) => requestAction(() => socialApi.friendDecline(request.friendshipId))
  const withdraw = (request: FriendRequestEntry) => requestAction(() => socialApi.friendRemove(request.friendshipId))

  /** True when the request went out. */
  async function sendRequest(username: string): Promise<boolean> {
    try {
      await socialApi.friendRequest(username)
      showToast('好友请求已发送', 'success')
      void reload()
      return true
    } catch (error) {
      failed(error)
      return false
    }
  }

  async function saveLfg(on: boolean, note: string): Promise<void> {
    try {
      const answer = await socialApi.setLfg({ on, note })
      lfg.value = Boolean(answer.lfg)
      lfgNote.value = answer.lfgNote ?? ''
      if (store.friends) store.friends.me = { ...store.friends.me, lfg: lfg.value, lfgNote: lfgNote.value }
      showToast(lfg.value ? '求队信号已开启，好友能在列表顶部看到你' : '求队信号已关闭', 'success')
    } catch (error) {
      failed(error)
    }
  }

  return {
    store,
    busy,
    loading,
    search,
    page,
    pages,
    knocked,
    lfg,
    lfgNote,
    squad,
    inline,
    friends,
    incoming,
    outgoing,
    lfgFriends,
    listed,
    shown,
    reload,
    join,
    knock,
    invite,
    watchFriend,
    remove,
    chat,
    openFloating,
    toggleSquad,
    accept,
    decline,
    withdraw,
    sendRequest,
    saveLfg,
  }
}

export type FriendsPageState = ReturnType<typeof useFriendsPage>
