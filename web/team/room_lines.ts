// What changed between two views of a room that the members should be told about: joins,
// leaves, a new host, mutes. Pure, so that the store only applies what comes out.
import type { RecordId } from '../account/record_id'
import type { Room, RoomMember } from './room_types'

export interface MemberChange {
  line: string
  /** A desktop notification to raise with the line; host changes raise none. */
  notify?: { title: string; body: string; key: 'member-join' | 'member-leave' }
  joined?: RoomMember
  left?: RoomMember
}

export const nameOf = (member: { name?: string } | undefined): string => member?.name || '队友'
const idOf = (member: RoomMember): string => String(member.userId)

export function memberChanges(
  old: readonly RoomMember[],
  room: Room,
  current: readonly RoomMember[],
  oldHost: RecordId | undefined,
): MemberChange[] {
  if (old.length === 0) return []
  const oldIds = new Set(old.map(idOf))
  const currentIds = new Set(current.map(idOf))
  const body = `${current.length}/${room.maxMembers ?? 4} 人`
  const changes: MemberChange[] = []
  for (const member of current.filter((m) => !oldIds.has(idOf(m)))) {
    const line = `${nameOf(member)} 加入了房间`
    changes.push({ line, notify: { title: line, body, key: 'member-join' }, joined: member })
  }
  for (const member of old.filter((m) => !currentIds.has(idOf(m)))) {
    const line = `${nameOf(member)} 离开了房间`
    changes.push({ line, notify: { title: line, body, key: 'member-leave' }, left: member })
  }
  const newHost = room.hostUserId
  const hostMember = current.find((m) => idOf(m) === String(newHost))
  if (hasId(oldHost) && hasId(newHost) && String(oldHost) !== String(newHost) && hostMember) {
    changes.push({ line: `房主已转交给 ${nameOf(hostMember)}` })
  }
  return changes
}

function hasId(id: RecordId | undefined | null): id is RecordId {
  return id !== undefined && id !== null && id !== ''
}

export interface MuteBaseline {
  roomId: string
  mutedAll: boolean | undefined
  muted: ReadonlySet<string>
}

/** The lines a mute change gives, and the baseline to compare the next state with. */
export function muteChanges(
  baseline: MuteBaseline | null,
  room: Room,
  members: readonly RoomMember[],
): { lines: string[]; baseline: MuteBaseline } {
  const muted = new Set(members.filter((m) => m.chatMuted).map(idOf))
  const next: MuteBaseline = { roomId: String(room.id), mutedAll: room.chatMutedAll, muted }
  if (baseline === null || baseline.roomId !== next.roomId) return { lines: [], baseline: next }
  const lines: string[] = []
  if (baseline.mutedAll !== undefined && baseline.mutedAll !== room.chatMutedAll) {
    lines.push(room.chatMutedAll ? '房主开启了全员禁言' : '房主关闭了全员禁言')
  }
  for (const member of members) {
    const now = muted.has(idOf(member))
    const before = baseline.muted.has(idOf(member))
    if (now && !before) lines.push(`${nameOf(member)} 已被禁言`)
    if (!now && before) lines.push(`${nameOf(member)} 的禁言已解除`)
  }
  return { lines, baseline: next }
}
