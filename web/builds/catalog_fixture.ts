// Real catalogue entries by English name and cell type, for the tests of the build rules.
import catalog from 'virtual:mod-catalog'
import type { ModCatalogEntry } from './catalog_entry'

export { catalog }

/** The entries named so; the first unless a unique path part is given. */
export function catalogMod(name: string, pathPart = ''): ModCatalogEntry {
  const found = catalog.find((mod) => mod.name_en === name && mod.unique_name.includes(pathPart))
  if (!found) throw new Error(`no catalogue mod ${name} ${pathPart}`)
  return found
}
