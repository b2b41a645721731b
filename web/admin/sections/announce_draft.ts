// The new announcement's draft, kept in browser storage until it is saved, cleared or discarded.
// Storage failures are ignored: a draft is a convenience, never a reason to stop the editor.
import { blankForm, type AnnounceForm } from './announce_rules'

export const DRAFT_KEY = 'wf-admin-ann-draft'

export interface StoredDraft {
  form: AnnounceForm
  savedAt: number
}

type DraftStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>

const isBlank = (form: Pick<AnnounceForm, 'title' | 'body'>) => !form.title.trim() && !form.body.trim()

/** The stored draft when it parses and holds a title or a body; anything else counts as none. */
export function readDraft(stored: string | null): StoredDraft | null {
  if (!stored) return null
  let value: unknown
  try {
    value = JSON.parse(stored)
  } catch {
    return null
  }
  if (!value || typeof value !== 'object') return null
  const fields = value as Partial<AnnounceForm> & { savedAt?: unknown }
  const form = { ...blankForm() }
  for (const key of Object.keys(form) as (keyof AnnounceForm)[]) {
    if (typeof fields[key] === typeof form[key]) Object.assign(form, { [key]: fields[key] })
  }
  if (isBlank(form)) return null
  return { form, savedAt: typeof fields.savedAt === 'number' ? fields.savedAt : 0 }
}

export function loadDraft(storage: DraftStorage): StoredDraft | null {
  try {
    return readDraft(storage.getItem(DRAFT_KEY))
  } catch {
    return null
  }
}

/** Stores the form with its time, or removes the draft when title and body are both blank. */
export function storeDraft(storage: DraftStorage, form: AnnounceForm, now: number): void {
  try {
    if (isBlank(form)) storage.removeItem(DRAFT_KEY)
    else storage.setItem(DRAFT_KEY, JSON.stringify({ ...form, savedAt: now }))
  } catch {
    // a full or refused storage loses the draft, nothing else
  }
}

export function clearDraft(storage: DraftStorage): void {
  try {
    storage.removeItem(DRAFT_KEY)
  } catch {
    // as above
  }
}
