// The deck's shared time texts and the fissure tier table the module views import.
import type { WorldResponse } from './world_api'

/** The anchor views count their countdowns from: receipt, else the service's copy time. */
export function respTime(resp: WorldResponse | null | undefined): string | null {
  return resp?.clientAt || resp?.fetchedAt || null
}

export function parseTime(text: unknown): number {
  if (typeof text !== 'string' || text === '') return 0
  const time = Date.parse(text)
  return Number.isFinite(time) ? time : 0
}

/** 1天1小时, 1小时1分, 2分5秒: the two largest units that matter, 已结束 at the end. */
export function formatEta(seconds: number): string {
  const total = Math.round(seconds)
  if (!(total > 0)) return '已结束'
  const days = Math.floor(total / 86400)
  const hours = Math.floor((total % 86400) / 3600)
  const minutes = Math.floor((total % 3600) / 60)
  const secs = total % 60
  let text = ''
  if (days) text += `${days}天`
  if (hours) text += `${hours}小时`
  if (minutes && !days) text += `${minutes}分`
  if (secs && !days && !hours) text += `${secs}秒`
  return text
}

export function fmtMonthDayTime(time: unknown): string {
  const value = typeof time === 'number' ? time : parseTime(time)
  if (!value) return '—'
  return new Date(value).toLocaleString('zh-CN', { month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', hour12: false })
}

export function fmtZhNumber(n: number | null | undefined): string {
  return n === null || n === undefined ? '—' : n.toLocaleString('zh-CN')
}

export function fmtClock(time: unknown): string {
  const value = typeof time === 'number' ? time : parseTime(time)
  if (!value) return '—'
  return new Date(value).toLocaleTimeString('zh-CN', { hour: '2-digit', minute: '2-digit', second: '2-digit', hour12: false })
}

const pad = (n: number) => String(n).padStart(2, '0')

/** Whole seconds left of a countdown, never below 0; null without an end. */
export function secondsUntil(expiry: unknown, now: number): number | null {
  const end = parseTime(expiry)
  return end ? Math.max(0, Math.floor((end - now) / 1000)) : null
}

/** H:MM:SS; "轮换中…" at the end, "—" without one. */
export function clockHms(t: number | null): string {
  if (t === null) return '—'
  if (t <= 0) return '轮换中…'
  return `${Math.floor(t / 3600)}:${pad(Math.floor((t % 3600) / 60))}:${pad(t % 60)}`
}

/** M:SS with the minutes not wrapped into hours. */
export function clockMs(t: number | null): string {
  if (t === null) return '—'
  if (t <= 0) return '轮换中…'
  return `${Math.floor(t / 60)}:${pad(t % 60)}`
}

/** Days + "天 " + HH:MM:SS. */
export function clockDays(t: number | null): string {
  if (t === null) return '—'
  if (t <= 0) return '轮换中…'
  const days = Math.floor(t / 86400)
  const rest = t % 86400
  return `${days}天 ${pad(Math.floor(rest / 3600))}:${pad(Math.floor((rest % 3600) / 60))}:${pad(rest % 60)}`
}

const TIERS: Record<string, [number, string]> = {
  古纪: [1, 'var(--era-lith)'],
  前纪: [2, 'var(--era-meso)'],
  中纪: [3, 'var(--era-neo)'],
  后纪: [4, 'var(--era-axi)'],
  安魂: [5, 'var(--era-requiem)'],
  全能: [6, 'var(--era-vanguard)'],
  风暴: [7, 'var(--holo)'],
  钢铁: [8, 'var(--muted)'],
}

export const eraOrder = (tier: string): number => TIERS[tier]?.[0] ?? 99
export const eraColor = (tier: string): string => TIERS[tier]?.[1] ?? 'var(--muted)'

/** A list from data, or none when the field is not one. */
export const listOf = <T = Record<string, unknown>>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : [])

/** A record from data, or null. */
export const recordOf = (value: unknown): Record<string, unknown> | null =>
  typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null

export const textOf = (value: unknown): string => (typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '')
export const numberOf = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null)
