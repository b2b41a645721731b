// Writes the service's seed from the pinned game data packages: node build_seed.mjs OUT.json
// Runs during the build; never reaches the network.
import { createHash } from 'node:crypto'
import { writeFileSync } from 'node:fs'
import { itemsData as data } from './items_data.mjs'
import { buildCatalog } from './market_catalog.mjs'
import { ItemNames, buildRelics } from './relic_seed.mjs'

// Categories whose names can head a reward line; creatures and places would only add
// homonyms without translations ("Kuva" the enemy).
const NAMED_CATEGORIES = [
  'Warframes',
  'Primary',
  'Secondary',
  'Melee',
  'Archwing',
  'Arch-Gun',
  'Arch-Melee',
  'Sentinels',
  'SentinelWeapons',
  'Pets',
  'Resources',
  'Misc',
  'Mods',
  'Arcanes',
  'Gear',
  'Skins',
]

export function loadSeed() {
  const i18n = data('i18n')
  const names = new ItemNames(NAMED_CATEGORIES.map(data), i18n)
  const relics = buildRelics(data('Relics'), i18n, names)
  const catalog = buildCatalog({ relics, names, i18n, mods: data('Mods'), arcanes: data('Arcanes'), misc: data('Misc') })
  const body = { relics, catalog }
  // The service reloads its tables when this changes, so it is the content's own digest.
  const version = createHash('sha256').update(JSON.stringify(body)).digest('hex').slice(0, 16)
  return { version, ...body }
}

if (process.argv[1] === new URL(import.meta.url).pathname) {
  const out = process.argv[2]
  if (!out) throw new Error('usage: node build_seed.mjs OUT.json')
  writeFileSync(out, JSON.stringify(loadSeed()))
}
