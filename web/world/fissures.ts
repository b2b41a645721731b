// The fissure monitor's rules: which fissures are active, the kind and tier filters, the
// mission order of the dropdown, and the lobby link that opens a prefilled create dialog.
import type { RouteLocationRaw } from 'vue-router'
import { eraOrder, parseTime } from './hub_time'

export interface Fissure {
  id?: string
  名称?: string
  任务类型?: string
  派系?: string
  era?: string
  纪元?: string
  风暴?: boolean
  钢铁?: boolean
  剩余秒?: number
  expiry?: string
  activation?: string
}

export type FissureKind = 'all' | 'normal' | 'steel' | 'storm'

export const FISSURE_KINDS: ReadonlyArray<{ key: FissureKind; label: string; color: string }> = [
  { key: 'all', label: '全部', color: 'var(--orange)' },
  { key: 'normal', label: '普通', color: 'var(--era-lith)' },
  { key: 'steel', label: '钢铁', color: 'var(--red)' },
  { key: 'storm', label: '风暴', color: 'var(--holo)' },
]

const MISSION_ORDER = [
  '歼灭',
  '捕获',
  '救援',
  '间谍',
  '防御',
  '生存',
  '拦截',
  '中断',
  '挖掘',
  '元素转换',
  '强袭',
  '破坏',
  '刺杀',
  '移动防御',
  '劫持',
  '叛逃',
  '镜像防御',
  '虚空洪流',
  '虚空覆涌',
  '追猎',
]

const UNKNOWN = '未知'

/** Those still open: by `expiry` when it parses, else by a positive `剩余秒`. */
export function activeFissures(list: unknown, now: number): Fissure[] {
  if (!Array.isArray(list)) return []
  return (list as Fissure[]).filter((fissure) => {
    if (typeof fissure !== 'object' || fissure === null) return false
    const end = parseTime(fissure.expiry)
    return end ? end > now : (fissure.剩余秒 ?? 0) > 0
  })
}

export const tierOf = (fissure: Fissure): string => fissure.era || fissure.纪元 || UNKNOWN
export const missionOf = (fissure: Fissure): string => fissure.任务类型 || UNKNOWN

export function inKind(fissure: Fissure, kind: FissureKind): boolean {
  if (kind === 'storm') return !!fissure.风暴
  if (kind === 'steel') return !!fissure.钢铁
  if (kind === 'normal') return !fissure.风暴 && !fissure.钢铁
  return true
}

/** Each value with its count, in the given order. */
function counted(values: string[], compare: (a: [string, number], b: [string, number]) => number): { key: string; count: number }[] {
  const counts = new Map<string, number>()
  for (const value of values) counts.set(value, (counts.get(value) ?? 0) + 1)
  return [...counts].sort(compare).map(([key, count]) => ({ key, count }))
}

export const tierTabs = (list: Fissure[]) => counted(list.map(tierOf), ([a], [b]) => eraOrder(a) - eraOrder(b))

const missionRank = (mission: string) => {
  const at = MISSION_ORDER.indexOf(mission)
  return at < 0 ? MISSION_ORDER.length : at
}

export const missionOptions = (list: Fissure[]) =>
  counted(list.map(missionOf), ([a, n], [b, m]) => missionRank(a) - missionRank(b) || m - n)

export const bySecondsLeft = (list: Fissure[]) => [...list].sort((a, b) => (a.剩余秒 ?? Infinity) - (b.剩余秒 ?? Infinity))

const ROOM_NAME_MAX = 8

/** The lobby's create dialog, prefilled: the query goes through the router, which encodes it. */
export function fissureRoomLink(fissure: Fissure): RouteLocationRaw {
  const tier = fissure.era || fissure.纪元 || ''
  const name = [...`${tier}${fissure.钢铁 ? '钢铁' : ''}${fissure.风暴 ? '风暴' : ''}`].slice(0, ROOM_NAME_MAX).join('')
  return { path: '/team', query: { create: tier, kind: fissure.风暴 ? 'storm' : 'starchart', name: name || '裂隙组队' } }
}
