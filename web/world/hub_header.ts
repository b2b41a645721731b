// The texts of the deck's header: how old the shown answer is and when it is asked again.
import { fmtClock, fmtMonthDayTime } from './hub_time'

export function ageText(fetchedAt: number, now: number): string {
  const seconds = Math.max(0, Math.floor((now - fetchedAt) / 1000))
  if (seconds < 3) return '刚刚'
  if (seconds < 60) return `${seconds} 秒前`
  return `${Math.floor(seconds / 60)} 分 ${String(seconds % 60).padStart(2, '0')} 秒前`
}

export function nextLoadText(due: number | undefined, now: number): string {
  if (!due) return '—'
  const left = due - now
  if (left >= 300_000) return fmtMonthDayTime(due)
  const seconds = Math.max(0, Math.ceil(left / 1000))
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`
}

export const syncTooltip = (receivedAt: string | null) => `数据链路同步于 ${fmtClock(receivedAt)} · 按游戏轮换节奏到点自动拉取`
