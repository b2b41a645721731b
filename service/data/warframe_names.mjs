// Writes the warframe names the room page offers for seat roles, from the pinned game data
// package, as C++ string literals: node warframe_names.mjs OUT.inc
// A Prime is the same frame in a seat, so only base names are listed, in alphabetical order.
import { readFileSync, writeFileSync } from 'node:fs'
import { createRequire } from 'node:module'
import { dirname, join } from 'node:path'

const itemsFolder = dirname(createRequire(import.meta.url).resolve('@wfcd/items'))
const frames = JSON.parse(readFileSync(join(itemsFolder, 'data', 'json', 'Warframes.json'), 'utf8'))

function warframeNames(items) {
  const names = items.filter((item) => item.productCategory === 'Suits').map((item) => item.name.replace(/ Prime$/, ''))
  return [...new Set(names)].sort((a, b) => a.localeCompare(b, 'en'))
}

const out = process.argv[2]
if (!out) throw new Error('usage: node warframe_names.mjs OUT.inc')
writeFileSync(
  out,
  warframeNames(frames)
    .map((name) => `${JSON.stringify(name)},\n`)
    .join(''),
)
