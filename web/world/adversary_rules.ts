// Who may do what with the adversary stock: edit a row, flag a vendor's reports, read a
// screenshot.
import type { AdvStockEntry } from './world_api'

export interface Viewer {
  signedIn: boolean
  id: string
  isAdmin: boolean
}

/** A row is editable by a signed-in admin, by anyone signed in while it is empty, or by its author. */
export function canEditRow(viewer: Viewer, entry: AdvStockEntry | undefined): boolean {
  if (!viewer.signedIn) return false
  return viewer.isAdmin || !entry || entry.by.id === viewer.id
}

/** The flag button shows when the vendor has reports and none of them is the viewer's (nor is the viewer admin). */
export function showsFlag(viewer: Viewer, entries: readonly AdvStockEntry[]): boolean {
  return entries.length > 0 && !viewer.isAdmin && !entries.some((entry) => entry.by.id === viewer.id)
}

export function rowTooltip(entry: AdvStockEntry, editable: boolean): string {
  return `由 ${entry.by.name} 上报${entry.flagCount ? ` · ${entry.flagCount} 条异议` : ''}${editable ? ' · 点击修正本行' : ''}`
}

/** Whether "完成" sends anything: an element chosen that differs from the stored row. */
export function draftChanged(draft: { elem: string | null; pct: number | null }, entry: AdvStockEntry | undefined): boolean {
  if (!draft.elem) return false
  return !entry || entry.elem !== draft.elem || entry.pct !== draft.pct
}
