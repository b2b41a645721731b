// The arbitration schedule's rules: rating order and filter, day tabs, time-of-day words and
// the rating's description.

export interface ArbyRow {
  时刻?: string
  节点名?: string
  星系?: string
  任务类型?: string
  派系字?: string
  评级?: string
  评源?: string
  效率?: string
  样本?: number
}

export const RATINGS = ['S', 'A+', 'A', 'A-', 'B', 'C', 'D', 'F', 'none'] as const
export const ratingOf = (row: ArbyRow): string => row.评级 || 'none'
export const ratingLabel = (rating: string) => (rating === 'none' ? '未评级' : rating)

/** A click hides or shows one rating. */
export function toggleRating(hidden: ReadonlySet<string>, rating: string): Set<string> {
  const next = new Set(hidden)
  if (next.has(rating)) next.delete(rating)
  else next.add(rating)
  return next
}

/** A double click shows only that rating, or all again when it already was the only one. */
export function onlyRating(hidden: ReadonlySet<string>, rating: string): Set<string> {
  const alone = !hidden.has(rating) && RATINGS.every((other) => other === rating || hidden.has(other))
  return alone ? new Set() : new Set(RATINGS.filter((other) => other !== rating))
}

export type TimeOfDay = 'night' | 'dawn' | 'day'

export function timeOfDay(hour: number): TimeOfDay {
  if (hour >= 19 || hour <= 4) return 'night'
  if (hour === 5 || hour === 6) return 'dawn'
  return 'day'
}

export const TIME_OF_DAY_TEXT: Record<TimeOfDay, string> = { night: '夜晚', dawn: '凌晨', day: '白天' }

export function ratingClass(row: ArbyRow): string {
  const rating = row.评级 ?? ''
  if (rating === 'S') return 's'
  if (rating.startsWith('A')) return 'a'
  if (['B', 'C', 'D', 'F'].includes(rating)) return rating.toLowerCase()
  return 'none'
}

export function ratingText(row: ArbyRow): string {
  if (!row.评级) return '暂无评级数据'
  const source =
    row.评源 === '实测'
      ? '社区实测生息效率（满配小队基准）'
      : row.评源 === '旧测'
        ? '旧版社区实测，现版本未复测'
        : '未进社区推荐榜，常规组队收益偏低'
  const sample = (row.样本 ?? 0) > 0 ? ` · 实测 ${row.样本} 场` : ''
  return `${row.评级} 档 · ${source}${sample} · 非官方`
}

const startOfDay = (time: number) => {
  const day = new Date(time)
  day.setHours(0, 0, 0, 0)
  return day.getTime()
}

/** Local days from today: 0 today, 1 tomorrow, 2 or more later. */
export function dayOffset(time: number, now: number): number {
  return Math.round((startOfDay(time) - startOfDay(now)) / 86_400_000)
}

export const startOfHour = (now: number) => {
  const hour = new Date(now)
  hour.setMinutes(0, 0, 0)
  return hour.getTime()
}
