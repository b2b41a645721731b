// The member menu of the room page: opened from a seat card or a chat name, and what its items do.
import { computed, ref } from 'vue'
import { confirm } from '../shell/kit/confirm'
import { errorMessage } from '../shell/format/error_message'
import { showToast } from '../shell/kit/toast'
import { canKick, canMute, canRate, memberFromChat, type ChatSender, type MenuFacts, type MenuMember } from './member_menu'
import type { useRoomStore } from './room_store'
import type { RoomMember } from './room_types'
import { moderation } from './team_api'

export function useMemberMenu(store: ReturnType<typeof useRoomStore>) {
  const open = ref(false)
  const x = ref(0)
  const y = ref(0)
  const member = ref<MenuMember | null>(null)

  const myId = () => String(store.myMember?.userId ?? '')
  const seated = computed(() => (member.value ? store.memberById(member.value.userId) : undefined))
  const facts = computed<MenuFacts>(() => ({
    room: store.room,
    myId: myId(),
    isHost: store.isHost,
    isCustom: store.isCustom,
    seated: seated.value !== undefined,
  }))
  const id = () => String(member.value?.userId ?? '')
  const rated = computed<1 | -1 | null>(() => {
    const score = store.ratedToday.get(id())
    return score === 1 || score === -1 ? score : null
  })

  const props = computed(() => ({
    open: open.value,
    x: x.value,
    y: y.value,
    member: member.value,
    canKick: member.value !== null && canKick(member.value, facts.value),
    canMute: member.value !== null && canMute(member.value, facts.value),
    muted: Boolean(seated.value?.chatMuted),
    canRate: member.value !== null && canRate(member.value, facts.value),
    rated: rated.value,
    reported: store.reportedPending.has(id()),
  }))

  function show(who: MenuMember, event: MouseEvent): void {
    if (String(who.userId) === myId()) return
    member.value = who
    x.value = event.clientX
    y.value = event.clientY
    open.value = true
  }

  const fromSeat = (who: RoomMember, event: MouseEvent) => show(who, event)
  const fromChat = (sender: ChatSender & { event: MouseEvent }) => show(memberFromChat(sender, store.memberById), sender.event)
  const close = () => (open.value = false)

  async function kick(): Promise<void> {
    const who = member.value
    if (!who) return
    const sure = await confirm(`确定把 ${who.name || '队友'} 移出房间吗？`, '', { danger: true, okText: '移出房间' })
    if (sure) await store.kickMember(who.userId)
  }

  async function mute(): Promise<void> {
    const who = seated.value
    if (who) await store.toggleMuteMember(who)
  }

  async function rate(score: 1 | -1): Promise<void> {
    const who = member.value
    if (!who || !store.room) return
    const name = who.name || '队友'
    try {
      await moderation.rate({ roomId: String(store.room.id), ratedId: String(who.userId), score })
      store.markRated(String(who.userId), score)
      showToast(score === 1 ? `已给 ${name} 好评` : `已给 ${name} 差评`, 'success')
    } catch (failure) {
      showToast(errorMessage(failure, '评价失败'), 'error')
    }
  }

  return { props, member, fromSeat, fromChat, close, kick, mute, rate }
}
