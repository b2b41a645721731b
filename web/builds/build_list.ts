// The build list's paging, card texts and empty text.
import type { BuildListItem } from './build_types'

export const LIST_PAGE_SIZE = 20

export const LIST_TABS = [
  { key: 'mine', label: '我的配置' },
  { key: 'friends', label: '好友' },
  { key: 'public', label: '广场' },
] as const

export const VISIBILITY_LABELS: Readonly<Record<string, string>> = { private: '私有', friends: '好友', public: '公开' }

export function pageCount(total: number): number {
  return Math.max(1, Math.ceil(total / LIST_PAGE_SIZE))
}

/** Liked at least 5 times or read at least 100 times. */
export function isHot(item: Pick<BuildListItem, 'likes' | 'views'>): boolean {
  return item.likes >= 5 || item.views >= 100
}

export function visibilityLabel(visibility: string): string {
  return VISIBILITY_LABELS[visibility] ?? visibility
}

export function cardFigures(item: Pick<BuildListItem, 'likes' | 'views' | 'formaCount'>): string {
  return `${item.likes}赞 · ${item.views}阅 · ${item.formaCount}F`
}

export function emptyListText(scope: string): string {
  return scope === 'mine' ? '还没有配置，点右上角「新建配置」开配' : '这里空空如也'
}
