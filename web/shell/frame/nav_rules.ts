// The navigation's data and its small decisions, apart from the components.

export interface NavTab {
  to: string
  label: string
}

const LOOKUP = { to: '/lookup', label: '核桃查询' }
const HUB = { to: '/hub', label: '指挥中心' }
const TRADE = { to: '/trade', label: '集市' }
const PRICES = { to: '/prices', label: '价格字典' }
const RIVEN = { to: '/riven', label: '紫卡分析' }

export const SIGNED_IN_TABS: NavTab[] = [
  LOOKUP,
  { to: '/team', label: '组队查询' },
  { to: '/inventory', label: '个人仓库' },
  HUB,
  TRADE,
  PRICES,
  RIVEN,
  { to: '/builds', label: '军械配置' },
]
export const SIGNED_OUT_TABS: NavTab[] = [LOOKUP, HUB, TRADE, PRICES, RIVEN]

/** The path itself or anything below it. */
export function isUnder(path: string, base: string): boolean {
  return path === base || path.startsWith(`${base}/`)
}

export function accountActive(path: string): boolean {
  return ['/account', '/titles', '/admin'].some((base) => isUnder(path, base))
}

// Two thresholds, so that a page resting near one of them does not make the bar flicker.
const COMPACT_FROM = 72
const EXPANDED_BELOW = 36

export function compactAfterScroll(scrollY: number, compact: boolean): boolean {
  if (scrollY > COMPACT_FROM) return true
  if (scrollY < EXPANDED_BELOW) return false
  return compact
}

export const PRESENCE_STATES = [
  { value: 'online', label: '在线', hint: '正常在线' },
  { value: 'busy', label: '忙碌', hint: '游戏中，回复慢' },
  { value: 'away', label: '离开', hint: '人不在' },
] as const
export type Presence = (typeof PRESENCE_STATES)[number]['value']

export function presenceOf(manualStatus: string | undefined): Presence {
  return manualStatus === 'busy' || manualStatus === 'away' ? manualStatus : 'online'
}

/** The age of a notification: 刚刚, minutes, hours or days; nothing for an unreadable time. */
export function notificationAge(createdAt: string, now: number): string {
  const at = Date.parse(createdAt)
  if (Number.isNaN(at)) return ''
  const seconds = Math.max(0, (now - at) / 1000)
  if (seconds < 60) return '刚刚'
  if (seconds < 3600) return `${Math.floor(seconds / 60)} 分钟前`
  if (seconds < 86_400) return `${Math.floor(seconds / 3600)} 小时前`
  return `${Math.floor(seconds / 86_400)} 天前`
}
