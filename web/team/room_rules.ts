// The room page's rules as plain functions of the room: presence marks, readiness, the round
// phase texts, the relic suggestions of the own seat and seat moves.
import type { RelicRecord } from '../relics/relic_table'
import type { Room, RoomMember } from './room_types'
import { PRESENCE_STALE_MS } from './vocab'

export interface Presence {
  offline: boolean
  away: boolean
  tabGone: boolean
  ingame: boolean
  busy: boolean
  leave: boolean
}

export function memberPresence(
  member: RoomMember,
  offlineIds: ReadonlySet<string>,
  hiddenIds: ReadonlySet<string>,
  serverClock: number,
): Presence {
  const id = String(member.userId)
  const offline = offlineIds.has(id)
  const seen = Date.parse(String(member.lastSeenAt ?? '')) || 0
  const away = !offline && (serverClock - seen > PRESENCE_STALE_MS || Boolean(member.away))
  const present = !offline && !away
  return {
    offline,
    away,
    tabGone: !offline && hiddenIds.has(id),
    ingame: present && Boolean(member.ingame),
    busy: present && member.manualStatus === 'busy',
    leave: present && member.manualStatus === 'away',
  }
}

export function memberReadiness(member: RoomMember, custom: boolean, running: boolean): { text: string; ready: boolean } {
  const [ready, waiting] = custom
    ? [Boolean(member.role), '待选择']
    : running
      ? [Boolean(member.dropName), '待填报']
      : [Boolean(member.relic), '待录入']
  return { text: ready ? '已就绪' : waiting, ready }
}

export interface RoundView {
  custom: boolean
  running: boolean
  completed: boolean
  roundNumber: number
  withRelic: readonly RoomMember[]
}

const withoutDrop = (view: RoundView) => view.withRelic.filter((m) => !m.dropName)

export function phaseLine(view: RoundView): string {
  if (view.custom) return '自定义'
  if (view.running) {
    const missing = withoutDrop(view).length
    const tail = view.withRelic.length > 0 && missing === 0 ? ' · 全员已填报' : missing > 0 ? ` · 还差 ${missing} 人出货` : ''
    return `第 ${view.roundNumber} 轮 · 进行中${tail}`
  }
  return view.completed ? `第 ${view.roundNumber} 轮 · 已结算` : '等待开始'
}

export function phaseMark(view: RoundView): 'idle' | 'running' | 'ended' {
  if (view.custom || (!view.running && !view.completed)) return 'idle'
  return view.running ? 'running' : 'ended'
}

export function phaseDetail(view: RoundView): string {
  if (view.custom) return '自由组队频道，无轮次概念'
  if (view.running) {
    if (view.withRelic.length === 0) return '还没有人录入核桃'
    const missing = withoutDrop(view)
    return missing.length ? `等待出货填报：${missing.map((m) => m.name || '队友').join('、')}` : '全员已填报，等待结算'
  }
  if (view.completed) return '本轮已结算，可在下方战绩入库出货'
  return view.withRelic.length ? '核桃已就位，等房主开始本轮' : '录入核桃后由房主开始本轮'
}

/** The host may start the next round once every member has a relic. */
export function canContinue(room: Room, members: readonly RoomMember[], host: boolean, custom: boolean): boolean {
  const state = room.roundState ?? 'idle'
  return host && !custom && (state === 'completed' || state === 'idle') && members.length > 0 && members.every((m) => m.relic)
}

export function stripRoomEra(name: string, era: string | undefined): string {
  return era && name.startsWith(`${era} `) ? name.slice(era.length + 1) : name
}

const ERA_WORD = /^(古纪|前纪|中纪|后纪|安魂|先锋|lith|meso|neo|axi|requiem|vanguard)\s*/i

export interface RelicSource {
  suggest: (text: string, era: string, limit?: number) => string[]
  byName: (name: string) => RelicRecord | undefined
}

/** Names to offer for the typed text; a code that matches nothing falls back to its letter's first relic. */
export function relicSuggestionNames(source: RelicSource, text: string, roomEra: string | undefined): string[] {
  const era = roomEra || '古纪'
  const typed = text.trim()
  if (!typed) return []
  const found = source.suggest(typed, era, /^[a-z]$/i.test(typed) ? 24 : 6)
  if (found.length) return found
  const rest = typed.replace(ERA_WORD, '')
  return /^[a-z]/i.test(rest) ? source.suggest(`${rest[0].toUpperCase()}1`, era) : []
}

export interface SuggestionRow {
  name: string
  code: string
  value: number
  rare: string
  tooltip: string
  before: string
  match: string
  after: string
}

export function suggestionRow(
  source: RelicSource,
  name: string,
  text: string,
  roomEra: string | undefined,
  values: Readonly<Record<string, unknown>>,
): SuggestionRow {
  const code = stripRoomEra(name, roomEra)
  const rewards = source.byName(name)?.rewards ?? []
  const wanted = text.trim().replace(ERA_WORD, '')
  const at = wanted ? code.toLowerCase().indexOf(wanted.toLowerCase()) : -1
  const split =
    at < 0
      ? { before: code, match: '', after: '' }
      : { before: code.slice(0, at), match: code.slice(at, at + wanted.length), after: code.slice(at + wanted.length) }
  return {
    name,
    code,
    value: Math.max(0, Number(values[name]) || 0),
    rare: rewards.find((r) => r.rarity === '稀有')?.name ?? '无金部件',
    tooltip: [name, ...rewards.map((r) => `${r.rarity} · ${r.name}`)].join('\n'),
    ...split,
  }
}

/** Up to three other relics in the room to take over with one click. */
export function reuseRelics(members: readonly RoomMember[], mine: string): { name: string; by: string }[] {
  const seen = new Set<string>()
  const picks: { name: string; by: string }[] = []
  for (const member of members) {
    if (!member.relic || member.relic === mine || seen.has(member.relic)) continue
    seen.add(member.relic)
    picks.push({ name: member.relic, by: member.name || '队友' })
  }
  return picks.slice(0, 3)
}

export function warframeSuggestions(list: readonly { name: string }[], text: string): string[] {
  const wanted = text.trim().toLowerCase()
  return list
    .filter((w) => w.name.toLowerCase().includes(wanted))
    .slice(0, 6)
    .map((w) => w.name)
}

/** Moves a keyboard's active row through a list, wrapping at both ends. */
export const wrapIndex = (index: number, step: number, length: number) => (length ? (index + step + length) % length : 0)
