// Dates in local time as the pages show them, and text made safe for markup.

const MINUTE_MS = 60_000
const HOUR_MS = 3_600_000
const DAY_MS = 86_400_000
const WEEK_MS = 604_800_000

type DateInput = Date | number | string | null | undefined

const isEmpty = (value: DateInput) => value === undefined || value === null || value === '' || value === 0

function dateOf(value: DateInput): Date {
  return value instanceof Date ? value : new Date(value as number | string)
}

const pad = (n: number) => String(n).padStart(2, '0')

export function formatDateTime(value: DateInput): string {
  if (isEmpty(value)) return '—'
  try {
    const date = dateOf(value)
    if (Number.isNaN(date.getTime())) return String(value)
    return date.toLocaleString('zh-CN', { hour12: false })
  } catch {
    return String(value)
  }
}

export function formatRelativeTime(value: DateInput): string {
  const time = value === undefined || value === null ? NaN : dateOf(value).getTime()
  if (!Number.isFinite(time)) return '—'
  const age = Date.now() - time
  if (age < MINUTE_MS) return '刚刚'
  if (age < HOUR_MS) return `${Math.floor(age / MINUTE_MS)} 分钟前`
  if (age < DAY_MS) return `${Math.floor(age / HOUR_MS)} 小时前`
  if (age < WEEK_MS) return `${Math.floor(age / DAY_MS)} 天前`
  return formatDateTime(value)
}

export function formatShortDateTime(value: DateInput): string {
  const date = value === undefined || value === null || value === '' ? undefined : dateOf(value)
  if (!date || Number.isNaN(date.getTime())) return '-'
  return `${pad(date.getMonth() + 1)}/${pad(date.getDate())} ${pad(date.getHours())}:${pad(date.getMinutes())}`
}

/** The value of a local date-time input field. */
export function toDatetimeLocal(value: DateInput): string {
  if (isEmpty(value)) return ''
  const date = dateOf(value)
  if (Number.isNaN(date.getTime())) return ''
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}T${pad(date.getHours())}:${pad(date.getMinutes())}`
}

export function escapeHtml(value: unknown): string {
  return (value === undefined || value === null ? '' : String(value))
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;')
    .replace(/'/g, '&#39;')
}
