// What the user holds against other players: pending reports, today's ratings and blocks.
// Sets and maps are replaced, never changed in place, so that views reading them update.
import { ref, type Ref } from 'vue'
import { confirm, html } from '../shell/kit/confirm'
import type { ModerationRecord, Room, RoomMember } from './room_types'
import { moderation } from './team_api'

export interface ModerationContext {
  room: Ref<Room | null>
  members: Ref<RoomMember[]>
  observing: Ref<boolean>
  myId: () => string
  leaveRoom: (notice: string) => Promise<void>
}

const withAdded = <T>(set: ReadonlySet<T>, value: T) => new Set([...set, value])

function pendingTargets(record: ModerationRecord): Set<string> {
  const pending = (record.reports ?? []).filter(
    (report) => String(report.status ?? '').toLowerCase() === 'pending' && report.target_id !== undefined && report.target_id !== null,
  )
  return new Set(pending.map((report) => String(report.target_id)))
}

function ratingsOf(record: ModerationRecord): Map<string, number> {
  const items = record.ratingsToday?.items ?? []
  return new Map(items.map((item) => [String(item.rated_id), Number(item.score) || 0]))
}

export function roomModeration(context: ModerationContext) {
  const reportedPending = ref(new Set<string>())
  const blockIds = ref(new Set<string>())
  const blockNoticed = ref(new Set<string>())
  const ratedToday = ref(new Map<string, number>())

  function clearModeration(): void {
    reportedPending.value = new Set()
    blockIds.value = new Set()
    blockNoticed.value = new Set()
    ratedToday.value = new Map()
  }

  async function loadModeration(): Promise<void> {
    await Promise.all([
      moderation.mine().then(
        (record) => {
          reportedPending.value = pendingTargets(record ?? {})
          ratedToday.value = ratingsOf(record ?? {})
        },
        () => undefined,
      ),
      moderation.blocks().then(
        (answer) => {
          const ids = (answer?.items ?? []).map((item) => String(item.id ?? '')).filter((id) => id !== '')
          blockIds.value = new Set(ids)
          return checkBlockedEntries()
        },
        () => undefined,
      ),
    ])
  }

  function markRated(userId: string, score: number): void {
    ratedToday.value = new Map([...ratedToday.value, [String(userId), score]])
  }

  function markReported(userId: string): void {
    reportedPending.value = withAdded(reportedPending.value, String(userId))
  }

  function addBlocked(userId: string): void {
    blockIds.value = withAdded(blockIds.value, String(userId))
  }

  // One question at a time; a member is marked before being asked, so a state frame
  // arriving during the question does not ask again.
  async function checkBlockedEntries(): Promise<void> {
    const me = context.myId()
    if (!context.room.value || me === '' || context.observing.value) return
    for (const member of context.members.value) {
      const id = String(member.userId)
      if (id === me || !blockIds.value.has(id) || blockNoticed.value.has(id)) continue
      blockNoticed.value = withAdded(blockNoticed.value, id)
      const leave = await confirm('你拉黑的玩家在房间里', html`${member.name || '该玩家'} 当前在这支队伍中。是否立即退出房间？`, {
        danger: true,
        okText: '退出房间',
        cancelText: '暂不退出',
      })
      if (leave) return context.leaveRoom('已离开房间')
    }
  }

  return {
    reportedPending,
    blockIds,
    blockNoticed,
    ratedToday,
    clearModeration,
    loadModeration,
    markRated,
    markReported,
    addBlocked,
    checkBlockedEntries,
  }
}
