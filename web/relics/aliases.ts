// The service's nickname table, which replaces the built-in one when it has rows.
import { sharedLoad } from './shared_load'

export interface AliasesAnswer {
  aliases?: { alias?: unknown; target?: unknown }[]
}

export interface AliasTable {
  rows: [string, string][]
  /** False until the service answered rows, so the next relic load asks again. */
  loaded: boolean
}

const clean = (value: unknown) =>
  String(value ?? '')
    .trim()
    .toLowerCase()

export function createAliasLoader(read: () => Promise<AliasesAnswer>, table: AliasTable) {
  return sharedLoad(async (force): Promise<void> => {
    if (table.loaded && !force) return
    try {
      const answer = await read()
      if (!answer?.aliases?.length) return
      const rows = answer.aliases
        .map((row): [string, string] => [clean(row.alias), clean(row.target)])
        .filter(([alias, target]) => alias && target)
      if (rows.length) table.rows.splice(0, table.rows.length, ...rows)
      table.loaded = true
    } catch {
      // The current table stays; the next relic load asks again.
    }
  })
}
