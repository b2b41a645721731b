// The last relics looked up, newest first, as the profile setting `history` holds them.
import { normalizeName } from './names'

export const HISTORY_SETTING = 'history'
export const HISTORY_LIMIT = 5

export function readHistory(stored: unknown): string[] {
  if (!Array.isArray(stored)) return []
  return stored
    .filter((entry): entry is string => typeof entry === 'string')
    .map((entry) => normalizeName(entry))
    .filter(Boolean)
    .slice(0, HISTORY_LIMIT)
}

export function rememberLookup(history: readonly string[], name: string): string[] {
  return [name, ...history.filter((earlier) => earlier !== name)].slice(0, HISTORY_LIMIT)
}
