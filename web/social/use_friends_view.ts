// The chat window's friends view: own signature and looking-for-group signal, the friend list
// in foldable sections and custom groups, requests, adding friends, and the friend and group
// actions. It works on the chat window's lists and asks through its relay.
import { computed, ref } from 'vue'
import { errorMessage } from '../shell/format/error_message'
import { showToast } from '../shell/kit/toast'
import type { RecentTeammate } from './chat_api'
import { readCollapsed, writeCollapsed } from './chat_window_storage'
import { groupFriends, type FriendSection } from './friend_lists'
import { cutChars, GROUP_NAME_MAX, lfgNoteOf, SIGNATURE_MAX } from './friends_view_rules'
import { menuPlace, type MenuPlace } from './menu_place'
import type { FriendEntry } from './social_types'
import type { ChatWindowState } from './use_chat_window'

export type FriendsTab = 'list' | 'req' | 'add'

export interface GroupDialog {
  mode: 'create' | 'rename'
  name: string
  id: string
  /** A friend to move into the group once it is made. */
  moveFriend?: FriendEntry
}

const FRIEND_MENU = { right: 150, bottom: 220 }
const GROUP_MENU = { right: 140, bottom: 100 }
const GROUP_PREFIX = 'g:'

const nameOf = (friend: FriendEntry) => friend.name || friend.username || '好友'
const fail = (error: unknown, fallback: string) => showToast(errorMessage(error, fallback), 'error')

export function useFriendsView(win: ChatWindowState) {
  const { api } = win
  const tab = ref<FriendsTab>('list')
  const query = ref('')
  const collapsed = ref(readCollapsed())
  const sections = computed(() => groupFriends(win.friends.value, query.value.trim(), win.pins.value, win.groups.value))

  function toggleSection(key: string): void {
    collapsed.value = collapsed.value.includes(key) ? collapsed.value.filter((k) => k !== key) : [...collapsed.value, key]
    writeCollapsed(collapsed.value)
  }

  // Own signature and looking-for-group signal.
  const editing = ref(false)
  const draft = ref('')
  const lfgSaving = ref(false)

  function editSignature(): void {
    draft.value = win.me.value.signature
    editing.value = true
  }

  async function commitSignature(): Promise<void> {
    if (!editing.value) return
    editing.value = false
    const text = cutChars(draft.value.trim(), SIGNATURE_MAX)
    const saved = win.me.value.signature
    if (text === saved) return
    win.me.value.signature = text
    try {
      const answer = await api.setSignature(text)
      win.me.value.signature = answer?.signature ?? text
      showToast('已保存签名', 'success')
    } catch (error) {
      // The saved signature is what friends see: the field shows it again.
      win.me.value.signature = saved
      return fail(error, '保存失败')
    }
    if (!win.me.value.lfg) return
    api
      .setLfg(true, lfgNoteOf('', win.me.value.signature))
      .then((answer) => takeLfg(answer))
      .catch(() => undefined)
  }

  function takeLfg(answer: { lfg: boolean; lfgNote: string } | undefined): void {
    win.me.value.lfg = Boolean(answer?.lfg)
    win.me.value.lfgNote = answer?.lfgNote ?? ''
  }

  async function setLfg(on: boolean): Promise<void> {
    if (lfgSaving.value) return
    lfgSaving.value = true
    try {
      takeLfg(await api.setLfg(on, lfgNoteOf(win.me.value.lfgNote, win.me.value.signature)))
      showToast(on ? '求队信号已开启' : '已保存', 'success')
    } catch (error) {
      fail(error, '保存失败')
    } finally {
      lfgSaving.value = false
    }
  }

  // Requests and adding friends.
  const busyRequest = ref('')
  const addName = ref('')
  const addMessage = ref('')
  const addFailed = ref(false)
  const adding = ref(false)
  const recent = ref<RecentTeammate[]>([])

  function openTab(next: FriendsTab): void {
    tab.value = next
    if (next !== 'add' || recent.value.length > 0) return
    api
      .recentTeammates()
      .then((answer) => (recent.value = answer?.items ?? []))
      .catch(() => undefined)
  }

  async function answerRequest(friendshipId: string, accept: boolean): Promise<void> {
    if (busyRequest.value) return
    busyRequest.value = friendshipId
    try {
      if (accept) {
        await api.friendAccept(friendshipId)
        showToast('已添加好友', 'success')
      } else await api.friendDecline(friendshipId)
      await win.reloadFriends()
    } catch (error) {
      fail(error, '操作失败')
    } finally {
      busyRequest.value = ''
    }
  }

  async function sendRequest(name = addName.value): Promise<void> {
    const username = name.trim()
    if (!username || adding.value) return
    addName.value = username
    addMessage.value = ''
    addFailed.value = false
    adding.value = true
    try {
      await api.friendRequest(username)
      addMessage.value = '好友请求已发送'
      addName.value = ''
      await win.reloadFriends()
    } catch (error) {
      addMessage.value = errorMessage(error, '发送失败')
      addFailed.value = true
    } finally {
      adding.value = false
    }
  }

  // Friend and group menus, and what they lead to.
  const friendMenu = ref<(MenuPlace & { friend: FriendEntry; groups: boolean }) | null>(null)
  const groupMenu = ref<(MenuPlace & { section: FriendSection }) | null>(null)
  const groupDialog = ref<GroupDialog | null>(null)
  const groupBusy = ref(false)
  const groupToDelete = ref<FriendSection | null>(null)
  const friendToRemove = ref<FriendEntry | null>(null)
  const removing = ref(false)
  const friendToReport = ref<FriendEntry | null>(null)

  function openFriendMenu(event: MouseEvent, friend: FriendEntry): void {
    groupMenu.value = null
    friendMenu.value = { ...menuPlace(event, FRIEND_MENU.right, FRIEND_MENU.bottom), friend, groups: false }
  }

  function openGroupMenu(event: MouseEvent, section: FriendSection): void {
    friendMenu.value = null
    groupMenu.value = { ...menuPlace(event, GROUP_MENU.right, GROUP_MENU.bottom), section }
  }

  function closeMenus(): void {
    friendMenu.value = null
    groupMenu.value = null
  }

  async function moveTo(friend: FriendEntry, groupId: string | null): Promise<void> {
    closeMenus()
    try {
      await api.groupMove(friend.userId, groupId)
      friend.groupId = groupId
      showToast(groupId === null ? `已把 ${nameOf(friend)} 移出分组` : `已把 ${nameOf(friend)} 移入分组`, 'success')
    } catch (error) {
      fail(error, '移动失败')
    }
  }

  async function invite(friend: FriendEntry): Promise<void> {
    closeMenus()
    try {
      const answer = await api.friendInvite(friend.friendshipId)
      showToast(`已邀请组队，房间 ${answer?.code ?? ''}`, 'success')
    } catch (error) {
      fail(error, '邀请失败')
    }
  }

  function openGroupDialog(dialog: GroupDialog): void {
    closeMenus()
    groupDialog.value = dialog
  }

  async function submitGroup(): Promise<void> {
    const dialog = groupDialog.value
    const name = cutChars(dialog?.name.trim() ?? '', GROUP_NAME_MAX)
    if (!dialog || !name || groupBusy.value) return
    groupBusy.value = true
    try {
      if (dialog.mode === 'rename') {
        await api.groupRename(dialog.id, name)
        const group = win.groups.value.find((g) => g.id === dialog.id)
        if (group) group.name = name
        showToast('分组已重命名', 'success')
      } else {
        const { group } = await api.groupCreate(name)
        win.groups.value = [...win.groups.value, { ...group, sort: win.groups.value.length }]
        showToast(`分组「${name}」已创建`, 'success')
        const friend = dialog.moveFriend
        if (friend)
          await api.groupMove(friend.userId, group.id).then(
            () => (friend.groupId = group.id),
            () => undefined,
          )
      }
      groupDialog.value = null
    } catch (error) {
      fail(error, '操作失败')
    } finally {
      groupBusy.value = false
    }
  }

  async function deleteGroup(): Promise<void> {
    const section = groupToDelete.value
    if (!section || groupBusy.value) return
    const id = section.key.slice(GROUP_PREFIX.length)
    groupBusy.value = true
    try {
      await api.groupDelete(id)
      win.groups.value = win.groups.value.filter((group) => group.id !== id)
      for (const friend of win.friends.value) if (friend.groupId === id) friend.groupId = null
      groupToDelete.value = null
      showToast('分组已删除，好友回到状态分组', 'info')
    } catch (error) {
      fail(error, '删除失败')
    } finally {
      groupBusy.value = false
    }
  }

  async function removeFriend(): Promise<void> {
    const friend = friendToRemove.value
    if (!friend || removing.value) return
    removing.value = true
    try {
      await api.friendRemove(friend.friendshipId)
      win.forget(friend)
      friendToRemove.value = null
      showToast('已删除好友', 'info')
    } catch (error) {
      fail(error, '删除失败')
    } finally {
      removing.value = false
    }
  }

  return {
    tab,
    query,
    collapsed,
    sections,
    toggleSection,
    editing,
    draft,
    lfgSaving,
    editSignature,
    commitSignature,
    cancelSignature: () => (editing.value = false),
    setLfg,
    busyRequest,
    addName,
    addMessage,
    addFailed,
    adding,
    recent,
    openTab,
    answerRequest,
    sendRequest,
    friendMenu,
    groupMenu,
    groupDialog,
    groupBusy,
    groupToDelete,
    friendToRemove,
    removing,
    friendToReport,
    openFriendMenu,
    openGroupMenu,
    closeMenus,
    moveTo,
    invite,
    openGroupDialog,
    submitGroup,
    deleteGroup,
    removeFriend,
  }
}
