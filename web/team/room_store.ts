// The room store "room": the one room a page holds, kept live over the room's event stream,
// with the heartbeat that tells the service the member is present, the system lines, the
// desktop notifications and the tray entry. Only the room page enters and leaves rooms.
import { defineStore } from 'pinia'
import { computed, ref } from 'vue'
import { useAuthStore } from '../account/auth'
import type { RecordId } from '../account/record_id'
import { normalizeError } from '../account/api_error'
import { confirm, html } from '../shell/kit/confirm'
import { setTrayRoom } from '../shell/bridge/desktop'
import { errorMessage } from '../shell/format/error_message'
import { openEventStream } from '../shell/bridge/event_stream'
import { notifyDesktop } from '../shell/notify/notify_gate'
import { showToast } from '../shell/kit/toast'
import { roomChat } from './room_chat'
import { memberChanges, muteChanges, nameOf, type MuteBaseline } from './room_lines'
import { roomModeration } from './room_moderation'
import { roomStreamLink, type FrameData, type RoomFrameName } from './room_stream'
import type { RecentLeaver, Room, RoomChatMessage, RoomMember, RoomSettingsBody, RoomState, SlotBody } from './room_types'
import { LAST_OBSERVED_KEY, rememberInSession } from './storage_keys'
import { team } from './team_api'
import { isPresetEra, PRESENCE_STALE_MS } from './vocab'

export const HEARTBEAT_MS = 45_000
export const RESYNC_GAP_MS = 15_000
const RECENT_LEAVERS_KEPT = 4
export const ROOM_GONE = '房间已关闭或你已不在房间中'

const isGone = (error: unknown) => [403, 404].includes(normalizeError(error).status)
const timeOf = (value: unknown): number => (typeof value === 'string' || typeof value === 'number' ? Date.parse(String(value)) : NaN)

export const useRoomStore = defineStore('room', () => {
  const auth = useAuthStore()
  const room = ref<Room | null>(null)
  const members = ref<RoomMember[]>([])
  const observing = ref(false)
  const serverOffset = ref(0)
  const sseDown = ref(false)
  const hidden = ref(new Set<string>())
  const presenceOffline = ref(new Set<string>())
  const movePick = ref<string | null>(null)
  const exitNotice = ref('')
  const sysRoomId = ref('')
  const recentLeavers = ref<RecentLeaver[]>([])

  let heartbeatTimer: ReturnType<typeof setInterval> | undefined
  let lastResyncAt = 0
  let expectedExitNotice: string | null = null
  let muteBaseline: MuteBaseline | null = null
  let presenceHooksInstalled = false

  const myId = () => (auth.user ? String(auth.user.id) : '')
  const code = () => room.value?.code ?? ''

  const inRoom = computed(() => room.value !== null)
  const isCustom = computed(() => {
    if (!room.value) return false
    return room.value.kind ? room.value.kind === 'custom' : !isPresetEra(room.value.era)
  })
  const myMember = computed(() => members.value.find((m) => String(m.userId) === myId()))
  const mySlot = computed(() => (typeof myMember.value?.slot === 'number' ? myMember.value.slot : null))
  const isHost = computed(() => room.value !== null && myId() !== '' && String(room.value.hostUserId) === myId())
  const isAdmin = computed(() => auth.isAdmin)
  const memberById = (id: RecordId) => members.value.find((m) => String(m.userId) === String(id))
  const chatMuteReason = computed(() => {
    if (!room.value || !isCustom.value || isHost.value || isAdmin.value) return ''
    if (myMember.value?.chatMuted) return '你已被房主禁言'
    return room.value.chatMutedAll ? '房主开启了全员禁言' : ''
  })

  const chat = roomChat({
    room,
    isCustom,
    chatMuteReason,
    myId,
    myUsername: () => auth.user?.username ?? '',
    isBlocked: (id) => moderation.blockIds.value.has(id),
  })
  const moderation = roomModeration({ room, members, observing, myId, leaveRoom: (notice) => leaveRoom(notice) })

  const stream = roomStreamLink({
    open: (roomCode) => openEventStream(team.eventsUrl(roomCode)),
    wanted: (roomCode) => code() === roomCode,
    onFrame,
    onError: () => void resyncFromHttp(),
  })

  function serverNow(): number {
    return Date.now() + serverOffset.value
  }

  // An answer or frame about any room but the one held (one left meanwhile, or none held any
  // more) is dropped: only entering takes a new room.
  function applyRoomState(state: RoomState | null | undefined): void {
    if (!state?.room || !room.value || state.room.code !== room.value.code) return
    takeRoomState(state)
  }

  function takeRoomState(state: RoomState): void {
    if (!state.room) return
    room.value = state.room
    if (state.observing !== undefined) observing.value = Boolean(state.observing)
    members.value = Array.isArray(state.members) ? state.members : []
    const now = timeOf(state.serverNow)
    if (Number.isFinite(now)) serverOffset.value = now - Date.now()
    if (Array.isArray(state.hidden)) {
      hidden.value = new Set(state.hidden.map(String).filter((id) => id !== '' && id !== myId()))
    }
  }

  function enter(state: RoomState): void {
    stopStreams()
    observing.value = Boolean(state.observing)
    expectedExitNotice = null
    exitNotice.value = ''
    takeRoomState(state)
    sysRoomId.value = room.value ? String(room.value.id) : ''
    recentLeavers.value = []
    moderation.clearModeration()
    movePick.value = null
    muteBaseline = null
    chat.resetChat()
    void connectEvents()
    initPresence()
    if (observing.value) rememberInSession(LAST_OBSERVED_KEY, code())
    else {
      startHeartbeat()
      void beat()
    }
    chat.syncChatVisibility()
    void moderation.loadModeration()
    if (observing.value || !room.value) setTrayRoom('', '')
    else setTrayRoom(`${room.value.name || room.value.code} · ${room.value.code}`, room.value.code)
  }

  // The notice is in place before the room goes, for views that react to the room alone.
  function exit(notice = ''): void {
    stopStreams()
    exitNotice.value = notice
    if (observing.value && room.value) rememberInSession(LAST_OBSERVED_KEY, code())
    room.value = null
    observing.value = false
    members.value = []
    sseDown.value = false
    hidden.value = new Set()
    presenceOffline.value = new Set()
    movePick.value = null
    recentLeavers.value = []
    moderation.clearModeration()
    chat.resetChat()
    expectedExitNotice = null
    setTrayRoom('', '')
  }

  function expectExit(notice: string): void {
    expectedExitNotice = notice || null
  }

  // ---- the stream
  async function connectEvents(): Promise<void> {
    if (!code()) return
    await stream.connect(code())
  }

  function reconnectEvents(): void {
    if (room.value && stream.isDown()) void connectEvents()
  }

  function stopStreams(): void {
    stream.close()
    clearInterval(heartbeatTimer)
    heartbeatTimer = undefined
  }

  function onFrame(name: RoomFrameName, data: FrameData | null): void {
    try {
      if (data === null) {
        if (name === 'closed') exit('房间已关闭')
        return
      }
      frameHandlers[name](data)
    } catch {
      if (name === 'closed') exit('房间已关闭')
    }
  }

  const frameHandlers: Record<RoomFrameName, (data: FrameData) => void> = {
    state: (data) => onSseState(data as RoomState),
    presence: (data) => applyPresence(data),
    'member-status': (data) => {
      const member = memberById(data.userId as RecordId)
      if (member) member.manualStatus = String(data.status ?? '')
    },
    chat: (data) => chat.onChatMessage(data.message as RoomChatMessage | undefined),
    seen: (data) => {
      const member = memberById(data.userId as RecordId)
      if (!member) return
      const seenAt = data.seenAt ?? data.lastSeenAt
      if (seenAt !== undefined) member.lastSeenAt = seenAt as string
      if (data.ingame !== undefined) member.ingame = Boolean(data.ingame)
    },
    closed: (data) => {
      const reason = typeof data.reason === 'string' && data.reason !== '' ? data.reason : ''
      const notice = expectedExitNotice ?? (reason === 'kicked' ? '你已被房主移出房间' : '房间已关闭')
      expectedExitNotice = null
      notifyDesktop(notice, '', `room-closed:${reason || 'closed'}`, '', false, '/team')
      exit(notice)
    },
  }

  function onSseState(state: RoomState): void {
    lastResyncAt = 0
    if (sseDown.value) {
      sseDown.value = false
      showToast('实时同步已恢复', 'success')
      void chat.catchUpChat()
    }
    const oldMembers = members.value
    const oldHost = room.value?.hostUserId
    const oldRound = room.value?.roundState
    applyRoomState(state)
    const held = room.value
    if (!held) return
    if (held.roundState !== oldRound) notifyRound(held)
    reconcilePresence()
    if (sysRoomId.value === String(held.id)) diffRoomMembers(oldMembers, oldHost)
    else {
      sysRoomId.value = String(held.id)
      chat.chatSys.value = []
      recentLeavers.value = []
      moderation.ratedToday.value = new Map()
    }
    diffChatMute()
    chat.syncChatVisibility()
    void moderation.checkBlockedEntries()
  }

  // A click on a room's pop-up brings the main window back to the room.
  function notifyRoom(title: string, body: string, key: string): void {
    notifyDesktop(title, body, key, '', false, `/team/${room.value?.code ?? ''}`)
  }

  function notifyRound(held: Room): void {
    if (held.roundState === 'running') notifyRoom(`第 ${held.roundNumber} 轮已开始`, held.name, 'round-start')
    if (held.roundState === 'completed') notifyRoom(`第 ${held.roundNumber} 轮已结束，查看推荐`, held.name, 'round-end')
  }

  async function resyncFromHttp(): Promise<void> {
    if (!room.value || Date.now() - lastResyncAt < RESYNC_GAP_MS) return
    lastResyncAt = Date.now()
    if (!sseDown.value) {
      sseDown.value = true
      showToast('实时连接已断开，正在自动重连…', 'error')
    }
    const held = code()
    try {
      const state = await team.state(held)
      if (code() === held) onSseState(state)
    } catch (error) {
      if (isGone(error) && code() === held) exit(ROOM_GONE)
    }
  }

  // ---- presence
  function startHeartbeat(): void {
    clearInterval(heartbeatTimer)
    heartbeatTimer = setInterval(() => void beat(), HEARTBEAT_MS)
  }

  function anyTabVisible(): boolean {
    return document.visibilityState === 'visible'
  }

  async function beat(): Promise<void> {
    if (!room.value || observing.value) return
    const held = code()
    try {
      await team.heartbeat(held, anyTabVisible(), auth.inGame)
    } catch (error) {
      if (isGone(error) && code() === held) exit(ROOM_GONE)
    }
  }

  function initPresence(): void {
    if (presenceHooksInstalled) return
    presenceHooksInstalled = true
    const comeBack = () => {
      void beat()
      reconnectEvents()
    }
    document.addEventListener('visibilitychange', () => {
      if (anyTabVisible() && room.value && !observing.value) comeBack()
    })
    window.addEventListener('pageshow', (event) => {
      if (event.persisted && room.value) comeBack()
    })
  }

  function applyPresence(frame: FrameData | null | undefined): void {
    const id = frame?.userId === undefined || frame.userId === null ? '' : String(frame.userId)
    if (!frame || id === '' || id === myId()) return
    const offline = new Set(presenceOffline.value)
    if (frame.online === false) offline.add(id)
    else offline.delete(id)
    presenceOffline.value = offline
    if (frame.hidden !== undefined) {
      const next = new Set(hidden.value)
      if (frame.hidden) next.add(id)
      else next.delete(id)
      hidden.value = next
    }
    const member = memberById(id)
    if (frame.seenAt !== undefined && member) member.lastSeenAt = frame.seenAt as string
    reconcilePresence()
  }

  // A member reported offline who has shown a sign of life since is back.
  function reconcilePresence(): void {
    const now = serverNow()
    const stillOffline = [...presenceOffline.value].filter((id) => {
      const member = memberById(id)
      if (!member) return true
      const seen = timeOf(member.lastSeenAt)
      return !(now - (Number.isFinite(seen) ? seen : 0) < PRESENCE_STALE_MS)
    })
    if (stillOffline.length !== presenceOffline.value.size) presenceOffline.value = new Set(stillOffline)
  }

  // ---- system lines
  function trackLeaver(member: RoomMember | undefined): void {
    if (!member || member.userId === undefined || member.userId === null || member.userId === '') return
    const id = String(member.userId)
    recentLeavers.value = [{ userId: id, name: nameOf(member) }, ...recentLeavers.value.filter((l) => l.userId !== id)].slice(
      0,
      RECENT_LEAVERS_KEPT,
    )
  }

  function untrackLeaver(userId: RecordId): void {
    recentLeavers.value = recentLeavers.value.filter((l) => l.userId !== String(userId))
  }

  function diffRoomMembers(oldMembers: RoomMember[], oldHost: RecordId | undefined): void {
    if (!room.value) return
    for (const change of memberChanges(oldMembers, room.value, members.value, oldHost)) {
      chat.pushSysEvent(change.line)
      if (change.notify) notifyRoom(change.notify.title, change.notify.body, change.notify.key)
      if (change.joined) untrackLeaver(change.joined.userId)
      if (change.left) trackLeaver(change.left)
    }
  }

  function diffChatMute(): void {
    if (!room.value || !isCustom.value) {
      muteBaseline = null
      return
    }
    const { lines, baseline } = muteChanges(muteBaseline, room.value, members.value)
    muteBaseline = baseline
    lines.forEach(chat.pushSysEvent)
  }

  // ---- room actions: a refusal (409, or anything else but 403/404) is said and the room kept.
  // A 403 or 404 may be about the room or about what the action named (a member who has just
  // left); only a read of the room itself tells that the room is gone or the user out of it.
  async function roomAction(send: (roomCode: string) => Promise<RoomState>, fallback: string, success = ''): Promise<boolean> {
    if (!room.value) return true
    const held = code()
    try {
      const state = await send(held)
      if (code() !== held) return false
      applyRoomState(state)
      if (success) showToast(success, 'success')
      return true
    } catch (error) {
      const gone = isGone(error) && (await roomIsGone(held))
      if (code() !== held) return false
      if (gone) exit(ROOM_GONE)
      else showToast(errorMessage(error, fallback), 'error')
      return false
    }
  }

  async function roomIsGone(held: string): Promise<boolean> {
    try {
      applyRoomState(await team.state(held))
      return false
    } catch (error) {
      return isGone(error)
    }
  }

  /** Whether the service took the change; a refusal has been said. */
  const pushSlot = (body: SlotBody) => roomAction((c) => team.slot(c, body), '操作失败')

  const postSeat = (kind: 'slotRole' | 'moveSeat', body: { slot: number; role?: string; userId?: RecordId }) =>
    roomAction(
      (c) => (kind === 'slotRole' ? team.slotRole(c, { slot: body.slot, role: body.role ?? '' }) : team.moveSeat(c, body)),
      '操作失败',
    ).then(() => undefined)

  const kickMember = (userId: RecordId) => roomAction((c) => team.kick(c, userId), '移出失败').then(() => undefined)

  async function toggleMuteMember(member: RoomMember): Promise<void> {
    if (!room.value || !isCustom.value || !isHost.value || String(member.userId) === myId()) return
    const muting = !member.chatMuted
    const verb = muting ? '禁言' : '解除禁言'
    const asked = await confirm(`${verb}队友`, html`确定${verb}「${member.name || '队友'}」吗？`, {
      danger: muting,
      okText: `确认${verb}`,
      cancelText: '取消',
    })
    if (!asked) return
    await roomAction((c) => team.muteMember(c, member.userId, muting), `${verb}失败`, muting ? '已禁言该队友' : '已解除该队友禁言')
  }

  // Muting everyone is a moderation switch, not a sign of the room: no answer ends the room here.
  async function setMuteAll(muted: boolean): Promise<void> {
    if (!room.value || !isCustom.value || !isHost.value) return
    try {
      applyRoomState(await team.muteAll(code(), muted))
      showToast(muted ? '已开启全员禁言' : '已关闭全员禁言', 'success')
    } catch (error) {
      showToast(errorMessage(error, '操作失败'), 'error')
    }
  }

  const saveSettings = (body: RoomSettingsBody) => roomAction((c) => team.settings(c, body), '保存失败', '设置已保存')

  const continueRound = () => roomAction((c) => team.continueRound(c), '无法开始新一轮').then(() => undefined)

  async function cancelRound(): Promise<void> {
    if (!room.value) return
    const sure = await confirm(
      '取消本轮',
      '确定取消本轮吗？所有人的核桃与出货记录会清空。改核桃会自动开新一轮，也可直接点"继续"开新一轮。',
      { danger: true, okText: '确认取消', cancelText: '再想想' },
    )
    if (sure) await roomAction((c) => team.cancelRound(c), '取消失败')
  }

  async function leaveRoom(notice = '已离开房间'): Promise<void> {
    if (observing.value) return exit('已退出观察')
    if (!room.value) return
    expectedExitNotice = notice
    await team.leave(code()).catch(() => undefined)
    exit(notice)
  }

  // The member goes (the application quits, the account signs out) but keeps the seat: the
  // room shows the member away at once, and nothing more is sent, since the session may end.
  async function sayGoodbye(): Promise<void> {
    if (!room.value || observing.value) return
    const held = code()
    stopStreams()
    await team.goodbye(held).catch(() => undefined)
  }

  function setMovePick(userId: RecordId | null): void {
    movePick.value = userId === null ? null : String(userId)
  }

  return {
    room,
    members,
    observing,
    serverOffset,
    sseDown,
    hidden,
    presenceOffline,
    movePick,
    exitNotice,
    sysRoomId,
    recentLeavers,
    ...chat,
    ...moderation,
    inRoom,
    isCustom,
    myMember,
    mySlot,
    isHost,
    isAdmin,
    memberById,
    chatMuteReason,
    enter,
    exit,
    expectExit,
    sayGoodbye,
    applyRoomState,
    serverNow,
    connectEvents,
    onSseState,
    resyncFromHttp,
    reconnectEvents,
    stopStreams,
    startHeartbeat,
    beat,
    initPresence,
    anyTabVisible,
    applyPresence,
    reconcilePresence,
    trackLeaver,
    untrackLeaver,
    diffRoomMembers,
    diffChatMute,
    pushSlot,
    postSeat,
    kickMember,
    toggleMuteMember,
    setMuteAll,
    saveSettings,
    continueRound,
    cancelRound,
    leaveRoom,
    setMovePick,
  }
})
