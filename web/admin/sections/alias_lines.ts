// The part-name alias dictionary as the settings page edits it: one "别名 = 规范名片段" a line.
import type { AliasEntry } from '../admin_types'

export function aliasText(entries: AliasEntry[]): string {
  return entries.map((entry) => `${entry.alias} = ${entry.target}`).join('\n')
}

/** Each line split at its first "="; a line without both sides, or starting with "=", is dropped. */
export function parseAliasLines(text: string): AliasEntry[] {
  const entries: AliasEntry[] = []
  for (const line of text.split(/\r?\n/)) {
    const trimmed = line.trim()
    const at = trimmed.indexOf('=')
    if (at <= 0) continue
    const alias = trimmed.slice(0, at).trim()
    const target = trimmed.slice(at + 1).trim()
    if (alias && target) entries.push({ alias, target })
  }
  return entries
}
