// The riven page's draft: the weapon and lines kept in session storage across the
// application's hot-fix reload, and consumed when read. A broken or foreign draft is dropped.
import { lineText, padLines, type PageLine } from './page_lines'
import { statByTag } from './riven_stats'
import type { RivenWeapon } from './riven_weapons'

export const RIVEN_DRAFT_KEY = 'riven-draft-v1'

interface DraftLine {
  tag: string | null
  value: number | null
  neg: boolean
  locked: boolean
}

export interface RestoredDraft {
  weapon: RivenWeapon | null
  /** None when the draft held no lines. */
  lines: PageLine[] | null
}

const worthKeeping = (weapon: RivenWeapon | null, lines: readonly PageLine[]) =>
  weapon !== null || lines.some((line) => line.stat !== null || line.value !== null)

export function saveRivenDraft(storage: Storage, weapon: RivenWeapon | null, lines: readonly PageLine[]): void {
  if (!worthKeeping(weapon, lines)) return
  const draft = {
    slug: weapon?.slug ?? null,
    lines: lines.map((line): DraftLine => ({ tag: line.stat?.tag ?? null, value: line.value, neg: line.neg, locked: line.locked })),
  }
  try {
    storage.setItem(RIVEN_DRAFT_KEY, JSON.stringify(draft))
  } catch {
    // A full or refused storage loses the draft, not the reload.
  }
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null

function draftLine(entry: unknown, weapon: RivenWeapon | null): PageLine | null {
  if (!isRecord(entry)) return null
  const { tag, value, neg, locked } = entry
  if (tag !== null && typeof tag !== 'string') return null
  if (value !== null && (typeof value !== 'number' || !Number.isFinite(value))) return null
  if (typeof neg !== 'boolean' || typeof locked !== 'boolean') return null
  const stat = tag === null ? null : (statByTag(tag) ?? null)
  return { stat, value, neg, locked, q: lineText(stat, weapon?.cls) }
}

function readDraft(storage: Storage): unknown {
  try {
    const text = storage.getItem(RIVEN_DRAFT_KEY)
    storage.removeItem(RIVEN_DRAFT_KEY)
    return text === null ? null : JSON.parse(text)
  } catch {
    return null
  }
}

export function restoreRivenDraft(storage: Storage, weapons: readonly RivenWeapon[]): RestoredDraft | null {
  const draft = readDraft(storage)
  if (!isRecord(draft) || !Array.isArray(draft.lines)) return null
  if (draft.slug !== null && typeof draft.slug !== 'string') return null
  const weapon = weapons.find((entry) => entry.slug === draft.slug) ?? null
  const lines = draft.lines.map((entry) => draftLine(entry, weapon))
  if (lines.some((line) => line === null)) return null
  return { weapon, lines: lines.length ? padLines(lines as PageLine[]) : null }
}
