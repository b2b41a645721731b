// Lists shown a page at a time: how many pages, which page a list can still show, and its rows.

/** At least one page, so an empty list still reads "第 1 / 1 页". */
export function pageCount(total: number, size: number): number {
  return Math.max(1, Math.ceil(total / Math.max(1, size)))
}

/** The page held within 1..pages: the last row of the last page gone moves back a page. */
export function clampPage(page: number, total: number, size: number): number {
  return Math.min(Math.max(1, page), pageCount(total, size))
}

export function pageOf<T>(rows: readonly T[], page: number, size: number): T[] {
  const start = (clampPage(page, rows.length, size) - 1) * size
  return rows.slice(start, start + size)
}
