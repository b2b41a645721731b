// The user's notification switches on the service: six categories, and which category each
// kind of notification belongs to.

export const NOTIFY_PREF_CATEGORIES = [
  { key: 'trade', label: '交易', description: '认领 / 成交 / 解除 / 关注物品' },
  { key: 'friend', label: '好友', description: '好友请求 / 上线 / 邀请进房' },
  { key: 'world', label: '订阅', description: '虚空商人 / 仲裁 / 裂隙纪元' },
  { key: 'room', label: '组队', description: '房成员进出 / 轮次 / @我' },
  { key: 'moderation', label: '安全', description: '举报回执 / 处罚 / 申诉' },
  { key: 'announce', label: '公告', description: '站点公告' },
] as const

export type NotifyCategory = (typeof NOTIFY_PREF_CATEGORIES)[number]['key']

const CATEGORY_OF_KIND: Record<string, NotifyCategory> = {
  trade: 'trade',
  trade_watch: 'trade',
  friend: 'friend',
  friend_msg: 'friend',
  friend_invite: 'friend',
  friend_online: 'friend',
  friend_request: 'friend',
  friend_accept: 'friend',
  room_knock: 'friend',
  world: 'world',
  moderation: 'moderation',
  report_result: 'moderation',
  penalty: 'moderation',
  appeal_result: 'moderation',
  announce: 'announce',
}

/** Every kind the table does not name, the empty one included, is a room notification. */
export function notifyCategoryOf(kind: string): NotifyCategory {
  return Object.hasOwn(CATEGORY_OF_KIND, kind) ? CATEGORY_OF_KIND[kind] : 'room'
}
