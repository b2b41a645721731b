// Titles as the title centre and the nameplate read them: which one is worn, what is still
// locked, how far the collection has come, and what wearing or taking one off leaves worn.

export interface Title {
  id: number
  displayName: string
  color: string
}

export interface OwnTitle extends Title {
  equipped: boolean
}

/** What a nameplate shows beside a name. */
export interface WornTitle {
  displayName: string
  color?: string
}

const DEFAULT_TITLE_COLOR = '#888888'

export function titleColorOf(title: WornTitle | null | undefined): string {
  return title?.color || DEFAULT_TITLE_COLOR
}

export function nameplateTooltip(name: string, title: WornTitle | null | undefined): string {
  return title ? `${name} · 「${title.displayName}」` : name
}

export function equippedOf(own: readonly OwnTitle[]): OwnTitle | undefined {
  return own.find((title) => title.equipped)
}

export function lockedOf(own: readonly OwnTitle[], catalogue: readonly Title[]): Title[] {
  const owned = new Set(own.map((title) => title.id))
  return catalogue.filter((title) => !owned.has(title.id))
}

export function collectionTotal(own: readonly OwnTitle[], catalogue: readonly Title[]): number {
  return catalogue.length > 0 ? catalogue.length : own.length + lockedOf(own, catalogue).length
}

/** Whole percent of the catalogue owned, at most 100. */
export function collectionProgress(own: readonly OwnTitle[], catalogue: readonly Title[]): number {
  const total = collectionTotal(own, catalogue)
  return total === 0 ? 0 : Math.min(100, Math.round((own.length / total) * 100))
}

/** The own list after a click on `id`: it is worn alone, or, when it was worn, nothing is. */
export function afterToggle(own: readonly OwnTitle[], id: number): OwnTitle[] {
  const wasWorn = own.some((title) => title.id === id && title.equipped)
  return own.map((title) => ({ ...title, equipped: title.id === id && !wasWorn }))
}

/** "#05" for 5, "#123" for 123. */
export function titleNumber(id: number): string {
  return `#${String(id).padStart(2, '0')}`
}
