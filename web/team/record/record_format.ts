// The record views' figures and times.
import type { DropSelection, RunStats } from './record_types'

const two = (n: number) => String(n).padStart(2, '0')
const dateOf = (value: unknown) => new Date(typeof value === 'string' || typeof value === 'number' ? value : Number.NaN)

/** Local hours and minutes, "--" when unreadable. */
export function clockTime(value: unknown): string {
  const at = dateOf(value)
  return Number.isNaN(at.getTime()) ? '--' : `${two(at.getHours())}:${two(at.getMinutes())}`
}

const ROOM_TIME = new Intl.DateTimeFormat('zh-CN', { month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', hour12: false })

/** Local month, day, hour and minute on a 24-hour clock, "—" when unreadable. */
export function roomTime(value: unknown): string {
  const at = dateOf(value)
  return Number.isNaN(at.getTime()) ? '—' : ROOM_TIME.format(at)
}

/** Gold among drops, in whole percent. */
export function dropRate(stats: Pick<RunStats, 'gold' | 'drops'>): number {
  return stats.drops ? Math.round((stats.gold / stats.drops) * 100) : 0
}

/** A count against the rounds, in percent with one decimal. */
export function rarityShare(count: number, rounds: number): number {
  return rounds ? Math.round((count / rounds) * 1000) / 10 : 0
}

/** A bar's width against the most used relic, in percent. */
export function barWidth(n: number, first: number): number {
  return first ? (n / first) * 100 : 0
}

const ERA_WORDS = ['lith', 'meso', 'neo', 'axi', 'requiem']
const ERA_NAMES: Record<string, string> = { 古纪: 'lith', 前纪: 'meso', 中纪: 'neo', 后纪: 'axi', 安魂: 'requiem' }

/** The era a relic's name starts with, in its English or its Chinese word; "other" for none. */
export function relicEra(relic: string): string {
  const name = relic.toLowerCase()
  return (
    ERA_WORDS.find((word) => name.startsWith(word)) ?? Object.entries(ERA_NAMES).find(([word]) => name.startsWith(word))?.[1] ?? 'other'
  )
}

export const STOCK_LIST_SHOWN = 8

/** The one-click confirmation's list: "R<round>·<item>" of the first eight, and the count of all. */
export function stockList(selections: readonly DropSelection[]): string {
  const shown = selections
    .slice(0, STOCK_LIST_SHOWN)
    .map((s) => `R${s.roundNumber}·${s.itemName}`)
    .join('、')
  return selections.length > STOCK_LIST_SHOWN ? `${shown}（等 ${selections.length} 件）` : shown
}
