// The title library: its pages, the delete question and the player picker of the grant dialog.
import type { RecordId } from '../../account/record_id'
import { pageCount, pageOf } from '../../shell/format/paging'
import { personName } from '../admin_rules'
import type { AdminTitle, AdminUser, UserTitleTag } from '../admin_types'

export const TITLES_PAGE_SIZE = 15
export const PICKER_SHOWN = 8

export function pageOfTitles(titles: AdminTitle[], page: number): AdminTitle[] {
  return pageOf(titles, page, TITLES_PAGE_SIZE)
}

export function titlePages(count: number): number {
  return pageCount(count, TITLES_PAGE_SIZE)
}

export function grantedTotal(titles: AdminTitle[]): number {
  return titles.reduce((sum, title) => sum + (Number(title.members) || 0), 0)
}

export function deleteQuestion(title: { id: RecordId; displayName: string }): string {
  return `删除称号「${title.displayName || `ID ${title.id}`}」(ID ${title.id})？`
}

/** The field's text once a player is picked; its "（" is what stops the search. */
export function pickedText(user: AdminUser): string {
  return `${personName(user.username, user.email, user.id)}（UID ${user.uid ?? '-'}）`
}

export function shouldSearch(text: string): boolean {
  return text.trim() !== '' && !text.includes('（')
}

/** The worn title's name as the picker's card shows it, or nothing. */
export function wornTitle(user: AdminUser): string {
  const title: UserTitleTag | string | null | undefined = user.title
  if (!title) return ''
  return typeof title === 'string' ? title : title.displayName || title.key || ''
}
