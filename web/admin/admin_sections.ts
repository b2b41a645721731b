// The console's sections as the side bar lists them, and which one a place shows.
import { Bell, Gauge, MessageSquareWarning, Settings, ShieldAlert, Tag, Users, type LucideIcon } from 'lucide-vue-next'
import { hasAdminPermission, type StaffUser } from './admin_rules'

export interface AdminSection {
  name: string
  title: string
  permission: string
  group: string
  icon: LucideIcon
}

export const ADMIN_SECTIONS: readonly AdminSection[] = [
  { name: 'overview', title: '概览', permission: 'overview.view', group: '网站管理', icon: Gauge },
  { name: 'moderation', title: '举报与处罚', permission: 'review.view', group: '网站管理', icon: ShieldAlert },
  { name: 'users', title: '用户', permission: 'users.view', group: '网站管理', icon: Users },
  { name: 'feedback', title: '意见反馈', permission: 'review.view', group: '网站管理', icon: MessageSquareWarning },
  { name: 'announces', title: '公告', permission: 'announces.view', group: '网站管理', icon: Bell },
  { name: 'titles', title: '称号库', permission: 'titles.view', group: '网站管理', icon: Tag },
  { name: 'settings', title: '设置', permission: 'settings.manage', group: '系统设置', icon: Settings },
]

export const SECTION_GROUPS = ['网站管理', '系统设置']

/** The section a hash names, else the overview. */
export function sectionOf(name: string): AdminSection {
  return ADMIN_SECTIONS.find((section) => section.name === name) ?? ADMIN_SECTIONS[0]!
}

export function firstPermitted(user: StaffUser | null | undefined): AdminSection | undefined {
  return ADMIN_SECTIONS.find((section) => hasAdminPermission(user, section.permission))
}
