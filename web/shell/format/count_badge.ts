/** The text of a count badge: the number itself up to 99, then "99+". */
export function countBadge(count: number): string {
  return count > 99 ? '99+' : String(count)
}
